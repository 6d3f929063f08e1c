// Everything a module needs of the object server: value types, strings, descriptors and class
// servers, metaclasses and enumerations, objects and hooks, the persistent stream and the
// class-id registry.
#pragma once

#include "objserver/objsvrdefs.h"
#include "objserver/valuetypes.h"
#include "baselib/stream.h"
#include "objserver/vstring.h"
#include "objserver/descriptors.h"
#include "objserver/classserver.h"
#include "objserver/metaclass.h"
#include "objserver/objects.h"
#include "objserver/persist.h"
#include "objserver/classids.h"
