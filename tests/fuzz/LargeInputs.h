// LargeInputs: lets a fuzzer reach inputs up to 1 MB (libFuzzer's default is 4 KB, far below the
// nesting that once overflowed the stack) unless the run names its own -max_len.
#pragma once

#include <cstring>
#include <vector>

inline int AllowLargeInputs(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    static char maxLen[] = "-max_len=1048576";
    args.push_back(maxLen);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}
