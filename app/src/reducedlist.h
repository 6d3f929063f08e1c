// The project's reduced point list in point id order: one entry inserted at its place, found
// by the search the program has always used (probing the list by position), so that the
// order of equal ids and the place of every entry stay as they were.
#pragma once

#include <stdint.h>

#include "recschema/project.h"

class VLinkList;

// The entry {object id, point id}; a point id of more than 16 characters keeps its first 16.
ReducedPointEntry MakeReducedPointEntry(uint32_t objectId, const char* pointId);

// Inserts the entry into a list of ReducedPointEntry elements kept in lstrcmpA order (a
// locale-aware, case-sensitive comparison); an id equal to others goes next to them. False
// when the list could not take it.
bool InsertReducedPointEntry(VLinkList* list, const ReducedPointEntry& entry);
