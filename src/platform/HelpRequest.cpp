/*
 * Passes help requests on to one replaceable function.
 */
#include "platform/HelpRequest.h"

namespace {

std::function<void(int)>& answerer()
{
    // Built on first use, so it is ready however early either function is called.
    static std::function<void(int)> answer;
    return answer;
}

} // namespace

void requestHelp(int context)
{
    if (answerer())
        answerer()(context);
}

void answerHelpRequests(std::function<void(int context)> answer)
{
    answerer() = std::move(answer);
}
