#pragma once
// The sections of a design as the result files hold them, for the files
// that are made from the sections after their own records: the quantity
// table, the land files, the point files and the 3D files. HdmResultData and
// HdmDetailArea hold a section's values to 3 decimals (the mileage to 6), and
// what is not in them at all is made again from what is; a later run that
// reads the files back (DRAWHDM in a new session, then SAVEFILE) holds just
// these values. Written from them, the later files of a run are the same
// whether the design was made in the session or read back.
//
// While a StoredSectionsView lives, each designer it took holds the stored
// form of its sections in place of its own (and every detour designer the
// stored form of its stretches); its end puts the designers' own back
// untouched and in the same place, so the design held in the session keeps
// its full precision.

#include <vector>

#include "CrossSectionDesigner.h"

class StoredSectionsView {
 public:
  // Takes `baseline` (none when null) and, with `detours` set, every detour
  // designer in use; the sections' excavation classes are those stored.
  StoredSectionsView(CrossSectionDesigner* baseline, bool detours);
  ~StoredSectionsView();
  StoredSectionsView(const StoredSectionsView&) = delete;
  StoredSectionsView& operator=(const StoredSectionsView&) = delete;

 private:
  struct Kept {
    CrossSectionDesigner* designer;
    std::vector<SectionRecord> sections;
  };
  struct KeptStretches {
    CrossSectionDesigner* designer;
    DetourMileages segment;
    DetourMileages segmentOnDetour;
  };
  std::vector<Kept> m_sections;
  std::vector<KeptStretches> m_stretches;
};
