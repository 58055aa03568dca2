#pragma once

struct WizardEditingOps;
class TfrmMivora;

// The editing operations the cover wizard drives, taken from the main window's own
// handlers.
WizardEditingOps WizardEditingOpsOf(TfrmMivora &main);
