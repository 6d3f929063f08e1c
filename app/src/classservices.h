// The interfaces of the class servers that the program reaches by class id: the printer
// object's is apptools' own header, the field book usage dialog's bookusage's and the
// coordinate-system object's coordsysmgr's.
#pragma once

#include "apptools/printer.h"
#include <stddef.h>
#include <windows.h>

#include "bookusage/bookusage.h"
#include "coordsysmgr/coordsys.h"
#include "objserver/objects.h"

class VDB;
class VProject;
