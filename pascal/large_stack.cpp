/*
 * Runs a function to its end on a new thread with a stack of the requested size, or on the calling
 * thread if none could be started. The caller waits either way, so the job can live on its stack
 * and be shared by plain pointer. An exception is stored in the job and rethrown to the caller.
 */
#include "large_stack.h"

#include <exception>

#ifdef _WIN32
#include <windows.h>
// windows.h names a calling convention «pascal», which is this namespace's name.
#undef pascal
#else
#include <pthread.h>
#endif

namespace rowswap::pascal {

namespace {

struct Job {
    const std::function<void()>* f;
    std::exception_ptr error;
};

void RunJob(Job& job) {
    try {
        (*job.f)();
    } catch (...) {
        // An exception must not leave the thread's entry function; it would never reach the
        // waiting caller.
        job.error = std::current_exception();
    }
}

#ifdef _WIN32
DWORD WINAPI ThreadMain(LPVOID job) {
    RunJob(*static_cast<Job*>(job));
    return 0;
}
#else
void* ThreadMain(void* job) {
    RunJob(*static_cast<Job*>(job));
    return nullptr;
}
#endif

} // namespace

void RunWithLargeStack(std::size_t bytes, const std::function<void()>& f) {
    Job job{&f, nullptr};
    bool ran = false;
#ifdef _WIN32
    // Reserved, not committed: the pages are taken only as deep as the run goes.
    if (HANDLE thread = CreateThread(nullptr, bytes, ThreadMain, &job,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        ran = true;
    }
#else
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        pthread_t thread;
        if (pthread_attr_setstacksize(&attributes, bytes) == 0 &&
            pthread_create(&thread, &attributes, ThreadMain, &job) == 0) {
            pthread_join(thread, nullptr);
            ran = true;
        }
        pthread_attr_destroy(&attributes);
    }
#endif
    // Reached with ran false only if no thread started, so f runs exactly once.
    if (!ran) {
        RunJob(job);
    }
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

} // namespace rowswap::pascal
