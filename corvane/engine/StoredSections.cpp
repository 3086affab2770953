// The sections of a design as the result files hold them (StoredSections.h).

#include "StoredSections.h"

#include <utility>

#include "DesignerGlobals.h"
#include "ResultFileAccess.h"

StoredSectionsView::StoredSectionsView(CrossSectionDesigner* baseline, bool detours) {
  // The stretches first: a baseline section in a separated stretch was
  // designed on one track, which the stretches tell.
  for (CrossSectionDesigner* d : DetourDesignersInUse()) {
    m_stretches.push_back({d, d->segment, d->segmentOnDetour});
    TakeStoredStretches(*d);
  }
  std::vector<CrossSectionDesigner*> designers;
  if (baseline != nullptr) designers.push_back(baseline);
  if (detours) {
    const std::vector<CrossSectionDesigner*> all = DetourDesignersInUse();
    designers.insert(designers.end(), all.begin(), all.end());
  }
  for (CrossSectionDesigner* d : designers) {
    m_sections.push_back({d, d->sections});
    for (int i = 0; i < d->SectionCount(); ++i) d->TakeStoredValues(i);
    d->RestoreShoulderFillHeights();
  }
}

StoredSectionsView::~StoredSectionsView() {
  // Record by record, so that the records stay where they are.
  for (Kept& kept : m_sections) {
    std::vector<SectionRecord>& sections = kept.designer->sections;
    if (sections.size() != kept.sections.size()) {
      sections = std::move(kept.sections);
      continue;
    }
    for (size_t i = 0; i < sections.size(); ++i) sections[i] = std::move(kept.sections[i]);
  }
  for (const KeptStretches& kept : m_stretches) {
    kept.designer->segment = kept.segment;
    kept.designer->segmentOnDetour = kept.segmentOnDetour;
  }
}
