#pragma once

// The print options of the run (not saved): margins from the paper's edges in both
// units, the number of copies, and the unit shown, kept equal to the chosen unit.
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

    bool operator==(const TPrintSettings &) const = default;
};
