// The GPS record editors (GPS, GPSINSTR, GSTN, GOBS, GPOS, PROJ, VERTADJ, HORZADJ, ANTHT, GRED,
// GROBS): one table row each, as the conventional editors, with the rules of their own: the
// GPS station's delete question and point id propagation, the single projection record, the
// field book's "Calibrated" flag kept by the projection and adjustment records, the antenna
// constants of known antennas and the antenna heights of a rover's observations.
#pragma once

struct SvrRegistrationLists;

// Links the registration nodes of the GPS editors into the library's lists.
void LinkGpsEditors(SvrRegistrationLists& lists);
