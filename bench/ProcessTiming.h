// Timing whole processes for the benchmarks that compare commands or fresh processes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace pvxbench {

// Runs args in a fresh process, its output discarded, with this program's environment where env
// ("NAME=value" each) replaces or adds variables; its wall time in ms, or -1 when it did not end
// with 0.
inline double TimeProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    const auto replaced = [&env](const char* e) {
        for (const std::string& v : env)
            if (std::string(e).rfind(v.substr(0, v.find('=') + 1), 0) == 0) return true;
        return false;
    };
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of each command's times, and into least (when given) each one's least time: on a
// shared machine the noise only adds, and the least of many rounds varies far less from run to
// run than the median.
inline std::vector<double> Medians(const std::vector<std::vector<double>>& times, std::vector<double>* least) {
    std::vector<double> medians;
    for (const auto& t : times) medians.push_back(Median(t));
    if (least) {
        least->clear();
        for (const auto& t : times) least->push_back(t.empty() ? 0 : *std::min_element(t.begin(), t.end()));
    }
    return medians;
}

}  // namespace pvxbench
