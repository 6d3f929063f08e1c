// The conventional record editors (instrument, station, target, collimation, atmosphere,
// scale, back bearing, position, observation, job, reduced measurement, set of observations,
// note, measured-and-corrected observation): one table row each gives the record class, icon,
// insert rule, delete behaviour and point ids, and one build function the lines and cells.
#pragma once

#include "fbinterface.h"

struct SvrRegistrationLists;

// Links the registration nodes of the record editor base and the conventional editors into the
// library's lists, in the order the library introduces them.
void LinkConventionalEditors(SvrRegistrationLists& lists);
