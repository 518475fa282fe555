// CViewWarmUp: a result view's start-up work that needs no project, done on a side thread while
// a command reads the project.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class CHostSession;
class CPVXModuleLoader;

// The work: the helper threads made, the results module mapped (this build's own, when no other
// is asked for: its load then finds it there), the drawing libraries loaded, fontconfig's
// configuration and the fallback face read, and the memory of the view's two pictures of the
// picture's size (its window's surface and its memory image) faulted in. Joined before the view
// is made; memory no picture took is given back, and the module's mapping let go, when it ends.
// Without the thread the work is done as it comes, on the main thread.
//
// Work not done kJoinBoundSeconds into the join is looked at again every second. Where an
// allocation failed meanwhile (AllocationFailures.h), it is stuck where memory ran out (a library
// such as fontconfig retries, or holds a lock, for ever after a failed allocation), and the run
// ends with "out of memory" and status 1 rather than wait for it or meet its locks. Else it is
// slow (a font configuration naming a pipe, a cold cache of thousands of fonts, a hung network
// folder): the join says once what the work is doing and waits on.
class CViewWarmUp {
public:
    static constexpr int kJoinBoundSeconds = 20;

    // ownModule: the module the command loads when it is this build's own, else empty.
    CViewWarmUp(long cx, long cy, const std::string& ownModule);
    ~CViewWarmUp();
    CViewWarmUp(const CViewWarmUp&) = delete;
    CViewWarmUp& operator=(const CViewWarmUp&) = delete;

    void Join();

private:
    std::thread m_thread;
    std::atomic<const char*> m_pszStep{"starting"};  // what the thread is doing, for the join to tell
    long long m_nFailuresBefore = 0;                   // AllocationFailures() as the work started
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;      // the thread's work is done; under m_mutex
    void* m_pModule = nullptr;  // set by the thread
};

// A command that opens the result view itself (figure, graph): the project read into session
// with the warm-up beside it, then module (empty: this build's own) loaded into loader and its
// result view opened at the loader's default size. False after a message when any step fails.
bool OpenProjectAndView(CHostSession& session, CPVXModuleLoader& loader, const std::string& project,
                        const std::string& module);
