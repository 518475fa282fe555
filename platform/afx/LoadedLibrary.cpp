/*
 * Opens shared libraries while a thread-local marker names the library whose start-up code is
 * running, so that a new handler, installed once, can end the run through a program-set hook
 * instead of letting bad_alloc pass through dlopen. Failed opens become a message for the user
 * that tells a memory shortage apart from a missing library.
 */
#include "platform/afx/LoadedLibrary.h"

#include <sys/statvfs.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace loadedlib {
namespace {

std::atomic<StartUpOutOfMemory> g_startUpExit{nullptr};
std::atomic<MissingLibraryExit> g_missingExit{nullptr};
// The handler in force before ours; StartUpNewHandler defers to it.
std::new_handler g_previousHandler = nullptr;
// The library this thread is opening, while dlopen runs its start-up code.
thread_local const char* t_starting = nullptr;

void StartUpNewHandler() {
    // Outside any OpenLibrary there is no marker, so the hook is skipped and the allocation fails
    // as anywhere else.
    if (t_starting)
        if (StartUpOutOfMemory fn = g_startUpExit.load()) fn(t_starting);
    if (g_previousHandler) {
        g_previousHandler();
        return;
    }
    throw std::bad_alloc();
}

}  // namespace

void SetStartUpOutOfMemory(StartUpOutOfMemory fn) {
    static std::once_flag once;
    // call_once keeps a second call from recording our own handler as the previous one, which
    // would make it call itself.
    std::call_once(once, [] { g_previousHandler = std::set_new_handler(StartUpNewHandler); });
    g_startUpExit.store(fn);
}

void SetMissingLibraryExit(MissingLibraryExit fn) { g_missingExit.store(fn); }

void ExitForMissingLibrary() {
    if (MissingLibraryExit fn = g_missingExit.load()) fn();
    std::_Exit(EXIT_FAILURE);
}

void* OpenLibrary(const char* name, int flags, const char* what) {
    // The outer marker is restored afterwards, so a library whose start-up code opens another one
    // is named again once the inner open returns.
    const char* outer = t_starting;
    t_starting = what;
    void* lib = dlopen(name, flags);
    t_starting = outer;
    return lib;
}

bool FailedForMemory(const std::string& text, const char* name) {
    if (text.find("Cannot allocate memory") != std::string::npos) return true;
    if (text.find("failed to map segment") == std::string::npos) return false;
    // The loader keeps no errno for a mapping refused. Its one other cause is a file system that
    // runs no programs, which the library's own folder shows.
    const std::string path = name ? name : "";
    // A bare name without a slash has no folder to check and counts as a memory failure; for
    // "/libx.so" the folder checked is "/".
    const size_t slash = path.find_last_of('/');
    struct statvfs fs {};
    if (slash != std::string::npos && statvfs(slash == 0 ? "/" : path.substr(0, slash).c_str(), &fs) == 0 &&
        (fs.f_flag & ST_NOEXEC))
        return false;
    return true;
}

void* Open(const char* name, int flags, const char* what, const std::string& package, std::string& why) {
    void* lib = OpenLibrary(name, flags, what);
    if (!lib) {
        const char* message = dlerror();
        // Without a loader message the library name stands as the text, so the package hint below
        // applies.
        const std::string text = message ? message : name;
        if (FailedForMemory(text, name)) {
            why = "out of memory: " + std::string(what) + " could not be loaded (" + text + ")";
            return lib;
        }
        why = std::string(what) + " is not available: " + text;
        if (text.find(name) != std::string::npos) why += " (the " + package + " package provides " + name + ")";
    }
    return lib;
}

}  // namespace loadedlib
