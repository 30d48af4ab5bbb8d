#pragma once
// What the driver binding tells the input gate (input_gate.h) of its requests, on any thread; on
// the main thread during an operation the window stays live between them. AfterCall follows every
// answered call: the operation held the window. BeforeRequest precedes every property write and
// call: the first one after an answered call begins the operation's next request, where the
// window's messages are processed at the pace; never between a call and the reading of its answer,
// which another handler run from the messages (a timer's, a queued signal's) could replace.

namespace inputgate {

void AfterCall();
void BeforeRequest();

} // namespace inputgate
