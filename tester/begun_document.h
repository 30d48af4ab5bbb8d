#pragma once
// A document that a press began on the register (a receipt opened, a document begun in the
// fiscal storage) and ends in a later command of the same press. Unless the press ends it
// (done()), leaving the scope cancels it with the cancel the page's register uses, so that a
// press that stops short of its end (a refusal, "Прервать", a refused input) leaves nothing begun
// and can be pressed again. The cancel waits a printer still at an earlier print out (30 s, as
// every printing command of a run), whether the press ended on a refusal, its stop button or the
// window's close; the window says meanwhile that the cancel waits (busyretry::CancelWaitText), and
// a window the user closed stays up until the press has ended. The result panel keeps the answer
// that ended the press, not the cancel's; a cancel still refused shows its own answer, that the
// document stays open and the button that cancels it, and says so in a box as well when the user
// closed the window, which then goes.
//
//     Check(d.FNBeginCorrectionReceipt());
//     BegunDocument correction(d, &TDriver::FNCancelDocument);
//     ... the later steps, each checked ...
//     Check(d.FNBuildCorrectionReceipt2());
//     correction.done();

#include <cstdint>

class TDriver;

class BegunDocument {
public:
    using Cancel = int32_t (TDriver::*)();

    // Made right after the command that began the document was taken.
    BegunDocument(TDriver& driver, Cancel cancel) : driver_(driver), cancel_(cancel) {}
    ~BegunDocument();
    BegunDocument(const BegunDocument&) = delete;
    BegunDocument& operator=(const BegunDocument&) = delete;

    // The command that ends the document was taken: nothing is left to cancel.
    void done() { begun_ = false; }

private:
    TDriver& driver_;
    Cancel cancel_;
    bool begun_ = true;
};
