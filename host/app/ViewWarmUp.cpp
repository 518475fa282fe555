#include "host/app/ViewWarmUp.h"

#include <dlfcn.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "host/app/AllocationFailures.h"
#include "host/app/HostCommand.h"
#include "host/app/HostOutput.h"
#include "host/app/HostSession.h"
#include "host/app/ModuleLoader.h"
#include "platform/afx/LoadedLibrary.h"
#include "platform/afx/PictureMemory.h"
#include "platform/afx/WorkCrew.h"
#include "platform/gdi/DrawingLibraries.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObjects.h"

namespace {

// Placed beside the main thread, as a new thread often is, the work would take turns with the
// project's read: it runs on the process's other processors when it has any.
void LeaveProcessor(int cpu) {
    cpu_set_t set;
    if (cpu < 0 || sched_getaffinity(0, sizeof set, &set) != 0 || !CPU_ISSET(cpu, &set) || CPU_COUNT(&set) < 2)
        return;
    CPU_CLR(cpu, &set);
    (void)sched_setaffinity(0, sizeof set, &set);
}

// kJoinBoundSeconds; a test build takes another from PVXHOST_FAULT=warm-up-bound-N, so that a
// test sees a slow start told without waiting the whole bound.
int JoinBoundSeconds() {
#if defined(PVX_FAULT_HOOKS)
    const char* f = std::getenv("PVXHOST_FAULT");
    if (f && std::strncmp(f, "warm-up-bound-", 14) == 0) return std::max(1, std::atoi(f + 14));
#endif
    return CViewWarmUp::kJoinBoundSeconds;
}

}  // namespace

CViewWarmUp::CViewWarmUp(long cx, long cy, const std::string& ownModule) : m_nFailuresBefore(AllocationFailures()) {
    const int cpu = sched_getcpu();
    try {
        m_thread = std::thread([this, cx, cy, cpu, ownModule] {
            struct Ended {
                CViewWarmUp& w;
                ~Ended() {
                    std::lock_guard<std::mutex> lock(w.m_mutex);
                    w.m_bEnded = true;
                    w.m_ended.notify_all();
                }
            } ended{*this};
            // The drawing's helper threads made now, not when the first picture needs them
            // (and before this thread leaves a processor: they would take its affinity).
            m_pszStep = "making the helper threads";
            WorkCrew::PrepareHelpers(WorkThreads() - 1);
            LeaveProcessor(cpu);
            // A file only: opening anything else could wait for ever.
            struct stat st {};
            m_pszStep = "mapping the results module";
            if (!ownModule.empty() && stat(ownModule.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                m_pModule = loadedlib::OpenLibrary(ownModule.c_str(), RTLD_NOW | RTLD_LOCAL, "the results module's start-up");
            // What fails here is met again, and told, where the main thread needs it.
            try {
                m_pszStep = "loading the drawing libraries (cairo, fontconfig, FreeType)";
                if (!LoadDrawingLibraries()) return;
                m_pszStep = "reading the fonts (fontconfig's configuration, FONTCONFIG_FILE where set, and the "
                            "font folders it names)";
                if (!FontEngine::Instance().Prepare()) return;
                m_pszStep = "making the pictures' memory";
                GdiPrepareBitmaps(static_cast<int>(cx), static_cast<int>(cy), 2);
            } catch (...) {
            }
        });
    } catch (const std::system_error&) {
    }
}

void CViewWarmUp::Join() {
    if (!m_thread.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int bound = JoinBoundSeconds();
        bool bTold = false;
        for (auto wait = std::chrono::seconds(bound); !m_ended.wait_for(lock, wait, [this] { return m_bEnded; });
             wait = std::chrono::seconds(1)) {
            if (AllocationFailures() != m_nFailuresBefore)
                ExitOutOfMemoryNow("the view's start-up work (fonts, drawing libraries, the results module) is stuck "
                                   "where an allocation failed: it");
            if (!bTold)
                HostMessage("still waiting after %d s for the view's start-up work, which is %s", bound, m_pszStep.load());
            bTold = true;
        }
    }
    m_thread.join();
}

CViewWarmUp::~CViewWarmUp() {
    Join();
    ReleasePreparedPictureMemory();
    if (m_pModule) dlclose(m_pModule);
}

bool OpenProjectAndView(CHostSession& session, CPVXModuleLoader& loader, const std::string& project,
                        const std::string& module) {
    const std::string path = module.empty() ? CPVXModuleLoader::DefaultModulePath() : module;
    CViewWarmUp warmUp(CPVXModuleLoader::kViewCx, CPVXModuleLoader::kViewCy, module.empty() ? path : "");
    if (!session.Open(project)) return false;
    warmUp.Join();
    if (!loader.Load(path) || !loader.OpenResultView()) {
        HostMessage("%s", loader.GetLastError().c_str());
        return false;
    }
    return true;
}
