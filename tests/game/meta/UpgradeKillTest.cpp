// Kills a child process that collects offline gifts or buys upgrades in a loop, at random moments,
// then wakes a wallet and an upgrade manager on what the store kept: a gift is paid once or not at
// all (and, once paid, the same time away pays nothing more), and every diamond spent bought a level.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>

#include "core/SingletonRegistry.h"
#include "engine/core/Log.h"
#include "tests/game/meta/UpgradeFixture.h"

namespace drapa {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "drapa-upgrade-kill-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

class UpgradeKillTest : public UpgradeFixture {
protected:
    // Runs `child` in a forked process on the store in `file`, kills it after a random number of
    // acknowledgements, and returns the last value it acknowledged (`before` if none).
    std::int32_t RunAndKill(const fs::path& file, std::mt19937& rng, std::int32_t before,
                            const std::function<void(int ackFd)>& child) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            engine::Log::SetEchoToStderr(false);
            engine::PreferenceStore::ReplaceGlobal(std::make_unique<engine::PreferenceStore>(file));
            child(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        const int killAfter = std::uniform_int_distribution<int>(0, 40)(rng);
        const int spin = std::uniform_int_distribution<int>(0, 50000)(rng);
        int acknowledged = 0;
        std::int32_t last = before;
        bool killed = false;
        for (;;) {
            if (!killed && acknowledged >= killAfter) {
                volatile int sink = 0;
                for (int i = 0; i < spin; ++i)
                    sink = i;
                (void)sink;
                ::kill(pid, SIGKILL);
                killed = true;
            }
            pollfd ready{fds[0], POLLIN, 0};
            const int polled = ::poll(&ready, 1, 20000);
            if (polled < 0 && errno == EINTR) continue;
            if (polled == 0) {
                ::kill(pid, SIGKILL);
                break;
            }
            std::int32_t value = 0;
            const ssize_t got = ::read(fds[0], &value, sizeof value);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            last = value;
            ++acknowledged;
        }
        ::close(fds[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";
        return last;
    }

    // The next run: a wallet and an upgrade manager wake on the store the child left.
    void Wake(const fs::path& file) {
        engine::PreferenceStore::ReplaceGlobal(std::make_unique<engine::PreferenceStore>(file));
        tw.world().DestroyImmediate(manager->gameObject());
        tw.world().DestroyImmediate(wallet->gameObject());
        SingletonRegistry::ResetAll();
        wallet = engine::GameObject::Create("Wallet")->AddComponent<CoinsManager>();
        manager = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
    }

    static void Ack(int fd, std::int32_t value) {
        if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(3);
    }
};

TEST_F(UpgradeKillTest, AKilledCollectPaysTheGiftOnceOrLeavesItToBeCollected) {
    TempFolder dir;
    const fs::path file = dir.path / "preferences.bin";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kGift = 120;  // an hour away at offline level 1
    std::int32_t before = 0;
    for (int round = 0; round < 30; ++round) {
        const std::int32_t shown = RunAndKill(file, rng, before, [&](int fd) {
            for (int n = 0; n < 1000000; ++n) {
                // An hour away, then the start screen's check and a collect.
                StoreLastSeen(3600);
                manager->checkOffline = false;
                const int gift = manager->CheckOfflineGift();
                if (gift != kGift) ::_exit(4);
                manager->CollectOfflineGift(gift);
                Ack(fd, wallet->Diamonds());
            }
        });
        Wake(file);
        const std::int32_t total = wallet->Diamonds();
        EXPECT_FALSE(engine::PreferenceStore::Global().HasKey(UpgradeManager::GIFT_BANK_KEY))
            << "round " << round;
        EXPECT_TRUE(total == shown || total == shown + kGift)
            << "round " << round << ": " << total << " after " << shown << " was shown";
        const int again = manager->CheckOfflineGift();
        if (total == shown + kGift) {
            EXPECT_EQ(again, 0) << "round " << round << ": the paid time away pays again";
        }
        if (again > 0) manager->CollectOfflineGift(again);  // the player collects what was left
        before = wallet->Diamonds();
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(UpgradeKillTest, AKilledPurchaseNeverTakesDiamondsForNothing) {
    TempFolder dir;
    const fs::path file = dir.path / "preferences.bin";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kStart = 1000000;
    // What levels 1 .. level-1 cost in all.
    auto spentFor = [](int level) { return 100 * (level - 1) * level / 2; };
    for (int round = 0; round < 30; ++round) {
        for (const auto& entry : fs::directory_iterator(dir.path))
            fs::remove_all(entry.path());
        {
            engine::PreferenceStore fresh(file);
            fresh.DeleteAll();
            fresh.SetInt("Diamonds", kStart);
            fresh.Save();
        }
        RunAndKill(file, rng, 0, [&](int fd) {
            wallet->SetDiamonds(kStart);
            for (;;) {
                const UpgradeType type = UpgradeType::ball;
                if (manager->GetCurLv(type) >= UpgradeManager::GetMaxLv(type)) {
                    for (;;)
                        ::pause();  // bought out: wait for the kill
                }
                const int cost = manager->GetCurLvCost(type);
                manager->BuyWithDiamonds(type, cost, [&] { manager->AddLv(type, 1); });
                Ack(fd, manager->ballLv());
            }
        });
        Wake(file);
        const int level = manager->ballLv();
        const int spent = kStart - wallet->Diamonds();
        EXPECT_FALSE(engine::PreferenceStore::Global().HasKey(UpgradeManager::PURCHASE_KEY))
            << "round " << round;
        // Paid for every level held, or (killed between promise and payment) for all but the last.
        EXPECT_TRUE(spent == spentFor(level) || spent == spentFor(level - 1))
            << "round " << round << ": level " << level << " after spending " << spent;
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
}  // namespace drapa
