#pragma once
// The concentration curve of a document, from its millivolt signal through
// its calibration line y = k x + b.

class CKIVDoc;

// Computes m_concentration from m_voltage when it is still empty; a curve
// already there is kept.
void DeriveConcentration(CKIVDoc& doc);
