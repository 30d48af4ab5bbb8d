#pragma once
// Texts of the extended re-registration reasons (the bits of the reason mask), shared by the
// test program and the wizard.

// The text of bit 0..21, or of bit 31 ("Иные причины"); nullptr for any other bit. UTF-8.
const char* ReasonCodeExMessage(int bit);
