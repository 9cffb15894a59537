#pragma once

#include <functional>

// Asking for the help page of a help context from a window that cannot reach
// the help itself (the folder picker's help button).  The program's help
// answers once it is set up; until then, and where no help is set up (a
// test of a dialog alone), a request does nothing.
void requestHelp(int context);

// Who answers the requests; an empty function: nobody.
void answerHelpRequests(std::function<void(int context)> answer);
