#pragma once
// Whether the values of designed sections are values of a line, before any
// result file is written from them (internal to the cross-section module).

#include "mfc/cstring.h"

class CrossSectionDesigner;
struct SectionRecord;

// The first value the result files would take from `record` that is not
// finite or lies beyond ±10⁷ (the widest bounds of a line's values), named
// with its field ("设计线的值inf"); "" when every value is one a line has.
CString SectionValueNoLineHas(const SectionRecord& record);

// True when every section of `designer` holds only values a line has;
// otherwise a message box names the line (`lineLabel`, "基线" or a detour's
// name), the section and the value, says that no result file was written,
// and the result is false.
bool SectionsHoldLineValues(const CrossSectionDesigner& designer, const char* lineLabel);

// The same for every detour designer in use, left ones first, each named
// "左线绕行段<n>" or "右线绕行段<n>".
bool DetourSectionsHoldLineValues();
