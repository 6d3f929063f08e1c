// The project's reduced point list in point id order. A whole list is put in order by one
// stable sort of its entries (equal ids keep the order in which they come) and written in that
// order; a single entry is inserted at its place, found by the search the program has always
// used (probing the list by position). Both order by lstrcmpA, the locale-aware, case-sensitive
// comparison of the system.
#pragma once

#include <stdint.h>

#include <vector>

#include "recschema/project.h"

class VLinkList;

// The entry {object id, point id}; a point id of more than 16 characters keeps its first 16.
ReducedPointEntry MakeReducedPointEntry(uint32_t objectId, const char* pointId);

// Inserts the entry into a list of ReducedPointEntry elements kept in lstrcmpA order; an id
// equal to others goes next to them. False when the list could not take it.
bool InsertReducedPointEntry(VLinkList* list, const ReducedPointEntry& entry);

// Puts the entries in lstrcmpA order of their point ids; entries with equal ids keep their
// order. n log n comparisons.
void SortReducedPointEntries(std::vector<ReducedPointEntry>& entries);
