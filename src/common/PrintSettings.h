#pragma once

// The print options of the run (not saved): margins from the paper's edges in both
// units, the number of copies, the unit shown, kept equal to the chosen unit, and where
// the CD label goes.
struct TPrintSettings
{
    float MarginXCm = 3.0f;
    float MarginYCm = 3.0f;
    float MarginXInches = 1.181f;
    float MarginYInches = 1.181f;
    int Copies = 1;
    bool UseInches = true;
    // Short marks outside the corners, fold and spines, and how far (in millimetres) a
    // picture fitted to a cover reaches beyond its cut edges.
    bool CropMarks = false;
    double BleedMm = 0;
    // The CD label's centre from the paper's top-left corner; negative: the paper's centre.
    float DiscCentreXInches = -1;
    float DiscCentreYInches = -1;

    bool operator==(const TPrintSettings &) const = default;
};
