// Whether the X server that DISPLAY names answers, asked before Qt connects: a server that is
// stopped, or hung, still takes connections, and xcb would wait for its answer for ever.
#pragma once

#include <string>

namespace Desktop {

enum class XServer { Absent, Silent, Answers };

// How long a display, an X server or a compositor, is given to answer: longer than any at work
// takes, short enough for the line to come within five seconds of the start when both are asked.
constexpr int DisplayDeadlineMs = 2500;

// Asks the server at DISPLAY: a connection that it takes and a set-up that it answers in any way
// within the deadline, even with a refusal, count as a server at work, then checked as Qt will
// connect to it. A display on another host, which is not looked up by name here, is asked as xcb
// asks it.
XServer AskXServer();

} // namespace Desktop
