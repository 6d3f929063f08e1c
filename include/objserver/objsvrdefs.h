// Declarations shared by every interface of the object server (objserver.dll): the
// import/export marker of its C functions, the interface version that class servers are
// checked against, and forward declarations of the interfaces.
//
// Interfaces are abstract classes without a virtual destructor: their operations stand in a
// fixed slot order that every module relies on, so an implementation frees itself through its
// own operation (Destroy or Release). windows.h comes first on purpose: some operation names
// (LoadString, FindText, GetProp, SetProp) are also Win32 macros, and including it here makes
// every module see the same expanded names.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

// objserver.dll's exports are listed in objserver.def; other modules import them.
#ifdef OBJSERVER_BUILD
#define SVRAPI extern "C"
#else
#define SVRAPI extern "C" __declspec(dllimport)
#endif

// The object server's interface version (SvrGetVersion). A class server that reports a higher
// version is refused; every class server of the system reports exactly this value.
constexpr uint16_t kSvrVersion = 512;

class VObject;
class VPersistent;
class VRtti;
class VMetaClass;
class VEnumInfo;
class VClassServer;
class VString;
class VStream;
class VPersistStream;
class VServerHook;
class VLinkList;
