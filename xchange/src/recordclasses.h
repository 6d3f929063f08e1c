// The record classes of a field book that the text-format converters know, each with the
// record type its records carry: the importer creates records of these classes only, and the
// exporter finds the class of a stored record by its type.
#pragma once

#include <stdint.h>

namespace xchange {

// The record type the importer gives a record of the class; 0 for a class it does not create.
int32_t RecordTypeOfClass(uint32_t classId);
// The class whose records carry the type: the table's classes, and the header record
// (VRecHeader) for type 0; 0 for a type the table does not hold.
uint32_t ClassOfRecordType(int32_t recordType);

} // namespace xchange
