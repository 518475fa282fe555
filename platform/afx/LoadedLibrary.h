// A shared library opened at run time (dlopen) and its entry points, with the reason in words
// when either is missing. `what` names the facility for the user ("OpenGL", "FFmpeg").
#pragma once

#include <dlfcn.h>

#include <string>

namespace loadedlib {

// What ends the run when the start-up code of a library being opened (its static constructors,
// which dlopen runs) cannot have memory. An exception must not leave through the dynamic loader:
// it would leave the loader locked for the other threads and the library half set up. The program
// sets it (pvxhost: a message and status 1; it must not return); unset, the allocation throws
// as anywhere else.
using StartUpOutOfMemory = void (*)(const char* what);
void SetStartUpOutOfMemory(StartUpOutOfMemory fn);

// What ends the run when a library it cannot go on without is missing, its reason reported
// before (the drawing libraries: no picture or font can be made). The program sets it (pvxhost:
// its temporary files and run folder removed, status 1; it must not return); unset, the process
// ends with status 1.
using MissingLibraryExit = void (*)();
void SetMissingLibraryExit(MissingLibraryExit fn);
[[noreturn]] void ExitForMissingLibrary();

// dlopen(name, flags) with the above in force on this thread; what names the library in the
// message ("the results module").
void* OpenLibrary(const char* name, int flags, const char* what);

// True when dlopen(name) failed for want of memory, by its error text: the library or one it
// needs could not be mapped ("failed to map segment") or allocated for.
bool FailedForMemory(const std::string& text, const char* name);

// Opens name with the dlopen flags; on failure why says so, naming the package that provides
// the library when the library itself is what failed, not one it needs (another package's).
// A failure for want of memory starts why with "out of memory".
void* Open(const char* name, int flags, const char* what, const std::string& package, std::string& why);

// Resolves entry point name of lib (libName) into fn; false, with why, when it has none.
template <class Fn>
bool Resolve(void* lib, const char* what, const char* libName, const char* name, Fn& fn, std::string& why) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    if (!fn) why = std::string(what) + " is not available: " + libName + " has no entry point " + name;
    return fn != nullptr;
}

}  // namespace loadedlib
