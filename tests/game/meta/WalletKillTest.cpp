// Kills a child process that earns and banks diamonds in a loop, at random moments (inside a bank
// too), then starts a wallet on what the store kept: the total always equals what the child had
// shown as earned (one more if its last earning returned unacknowledged), never more, and nothing
// is left in the level's counter or half-banked.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/runtime/PreferenceStore.h"
#include "tests/game/meta/MetaFixture.h"

namespace drapa {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "drapa-wallet-kill-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

using WalletKillTest = MetaFixture;

// Child: one diamond earned on the road, acknowledged with the amount the screen now shows as
// earned in all (total + level); every third earning banks the level. Never returns.
[[noreturn]] void EarnAndBank(CoinsManager* wallet, const fs::path& file, int ackFd) {
    engine::Log::SetEchoToStderr(false);
    engine::PreferenceStore::ReplaceGlobal(std::make_unique<engine::PreferenceStore>(file));
    for (int n = 0; n < 1000000; ++n) {
        wallet->SetCurLvDiamonds(wallet->curLvDiamonds() + 1);
        if (n % 3 == 2) wallet->BankLevelDiamonds(1 + n % 2);
        const std::int32_t shown = wallet->Diamonds() + wallet->curLvDiamonds();
        if (::write(ackFd, &shown, sizeof shown) != static_cast<ssize_t>(sizeof shown)) ::_exit(3);
    }
    ::_exit(0);
}

TEST_F(WalletKillTest, AKillNeitherLosesNorDoublesEarnedDiamonds) {
    TempFolder dir;
    const fs::path file = dir.path / "preferences.bin";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    MakeWallet();

    std::int32_t before = 0;  // what the store holds when a round's child starts
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            EarnAndBank(wallet, file, fds[1]);
        }
        ::close(fds[1]);
        const int killAfter = std::uniform_int_distribution<int>(0, 60)(rng);
        const int spin = std::uniform_int_distribution<int>(0, 50000)(rng);
        int acknowledged = 0;
        std::int32_t lastShown = before;
        // Each earning is worth one diamond, a bank of three times over more; the upper bound is
        // what a bank in flight could promise.
        std::int32_t mostShown = before;
        bool killed = false;
        for (;;) {
            if (!killed && acknowledged >= killAfter) {
                volatile int sink = 0;
                for (int i = 0; i < spin; ++i)
                    sink = i;
                (void)sink;
                ::kill(child, SIGKILL);
                killed = true;
            }
            pollfd ready{fds[0], POLLIN, 0};
            const int polled = ::poll(&ready, 1, 20000);
            if (polled < 0 && errno == EINTR) continue;
            if (polled == 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                FAIL() << "round " << round << ": the child stopped acknowledging";
            }
            std::int32_t shown = 0;
            const ssize_t got = ::read(fds[0], &shown, sizeof shown);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            ASSERT_EQ(got, static_cast<ssize_t>(sizeof shown));
            ASSERT_GE(shown, lastShown);
            lastShown = shown;
            mostShown = std::max(mostShown, shown);
            ++acknowledged;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The next run: a wallet wakes on the store the child left.
        auto previous = engine::PreferenceStore::ReplaceGlobal(std::make_unique<engine::PreferenceStore>(file));
        tw.world().DestroyImmediate(wallet->gameObject());
        SingletonRegistry::ResetAll();
        MakeWallet();
        const std::int32_t total = wallet->Diamonds();
        EXPECT_EQ(wallet->curLvDiamonds(), 0) << "round " << round;
        EXPECT_FALSE(engine::PreferenceStore::Global().HasKey(CoinsManager::BANK_KEY)) << "round " << round;
        // At least all that was shown; at most the next step's worth: one earning, and a bank of at most
        // three level diamonds twice over adds three more.
        EXPECT_GE(total, lastShown) << "round " << round << ": lost diamonds";
        EXPECT_LE(total, lastShown + 1 + 3) << "round " << round << ": paid twice";
        before = total;
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
}  // namespace drapa
