/*
 * Holds a screen's continuation, which is run at most once or deleted with the screen.
 */
#include "game/data/SubFormRequest.h"

#include "game/data/AppData.h"
#include "game/data/DelayEvent.h"

#include <memory>

SubFormRequest::SubFormRequest(int mode, std::vector<int> values)
    : mode(mode)
    , values(std::move(values))
{
}

SubFormRequest::~SubFormRequest()
{
    delete continuation;
}

void SubFormRequest::setContinuation(DelayEvent* next)
{
    if (next != continuation) {
        delete continuation;
        continuation = next;
    }
}

int SubFormRequest::runContinuation()
{
    if (continuation != nullptr) {
        std::unique_ptr<DelayEvent> next(continuation);
        // The slot is emptied before the script resumes, so a continuation set during that run is
        // kept and this one isn't deleted twice.
        continuation = nullptr;
        AppData::getInstance()->resumeScript(*next);
    }
    return 1;
}
