// Class servers: the libraries whose classes and enumerations the object server registers,
// the records they hand over, and the client calls that load them from the list file.
//
// A class server exports GetClassServerInfo (stdcall, undecorated through its .def file). The
// object server zeroes a ClassServerInfo, calls it right after loading the library, refuses a
// Version above 512, then registers the enumerations of EnumList and the classes of ClassList
// in passes until no more can be added: a class only when its base is registered, belongs to
// the same server or is public (cfPublic), and has the expected BaseVersion. A class or
// enumeration id registered once keeps its first registration. A server with Flags other than
// 0 is demand loaded: unloaded after registration (through a cache of the three most recently
// released servers) and loaded again while objects of its classes are alive.
//
// Writing a class server: keep the descriptors and one registration node per class and per
// enumeration as static data, list the nodes in one table in the order the server introduces
// them, and let one SvrClassServerTable link the tables when the library loads:
//
//     static ClassRegNode gClassNodes[] = {
//         {nullptr, &gViewMeta, &gViewDescriptor},       // slot receives the metaclass
//         {nullptr, nullptr, &gUndoListDescriptor},
//     };
//     static SvrClassServerTable gServer(36, gClassNodes);  // or (flags, enum nodes, class nodes)
//     extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
//         return gServer.Fill(info);
//     }
//
// Each node goes to the head of its list in table order, as one static registration per
// class would, so a list runs in the reverse order of its table. The table replaces static
// registrations spread over several source files, whose order would be the link order.
#pragma once

#include "objserver/objsvrdefs.h"
#include "objserver/descriptors.h"

#pragma pack(push, 1)

struct EnumRegNode {
    EnumRegNode* Next;
    const EnumDescriptor* Descriptor;
};

struct ClassRegNode {
    ClassRegNode* Next;
    VMetaClass** MetaClassSlot; // receives the metaclass at registration and after a reload (may be 0)
    ClassDescriptor* Descriptor;
};

// Filled by GetClassServerInfo; the object server zeroes all 28 bytes before the call.
struct ClassServerInfo {
    uint32_t Flags;    // 0: resident; any other value: demand loaded (the value is only reported)
    uint16_t Version;  // at most kSvrVersion
    uint16_t Version2; // kSvrVersion; not tested
    EnumRegNode* EnumList;
    ClassRegNode* ClassList;
    uint8_t Reserved[12]; // left zero
};

#pragma pack(pop)

static_assert(offsetof(EnumRegNode, Next) == 0 && offsetof(EnumRegNode, Descriptor) == 4 &&
                  sizeof(EnumRegNode) == 8,
              "EnumRegNode layout");
static_assert(offsetof(ClassRegNode, Next) == 0 && offsetof(ClassRegNode, MetaClassSlot) == 4 &&
                  offsetof(ClassRegNode, Descriptor) == 8 && sizeof(ClassRegNode) == 12,
              "ClassRegNode layout");
static_assert(offsetof(ClassServerInfo, Flags) == 0 && offsetof(ClassServerInfo, Version) == 4 &&
                  offsetof(ClassServerInfo, Version2) == 6 && offsetof(ClassServerInfo, EnumList) == 8 &&
                  offsetof(ClassServerInfo, ClassList) == 12 && offsetof(ClassServerInfo, Reserved) == 16 &&
                  sizeof(ClassServerInfo) == 28,
              "ClassServerInfo layout");

using GetClassServerInfoProc = ClassServerInfo*(__stdcall*)(ClassServerInfo* info);

// The object server's record of one loaded or known class server. Slot order is part of the
// interface.
class VClassServer {
public:
    virtual VClassServer* GetNext() = 0;
    virtual uint32_t GetFlags() = 0;
    virtual const char* GetFileName() = 0; // full module file name
    virtual uint32_t GetMetaClassCount() = 0;
    virtual VMetaClass* GetFirstMetaClass() = 0; // GetNextOfServer walks on
    // A new string with room for 500 bytes holding string id of the server's string table;
    // the caller owns the reference.
    virtual VString* LoadString(uint32_t id) = 0;
};

SVRAPI uint16_t SvrGetVersion();
// The first call reads the list file in the object server's folder (listName, or
// "CLSSVR32.LST" when it is null: one library a line, a line without "\" naming a library in
// that folder) and loads and registers each library in list order. Every call answers 1.
SVRAPI uint32_t SvrRegisterClient(const char* listName);
// Unloads the demand-loaded servers and frees every enumeration, metaclass and server record.
SVRAPI void SvrUnregisterClient();
SVRAPI VClassServer* SvrFirstClassServer();
SVRAPI bool SvrIsValidClassServer(VClassServer* server);

// The registration lists of one class server.
struct SvrRegistrationLists {
    EnumRegNode* Enums = nullptr;
    ClassRegNode* Classes = nullptr;
};

// Pushes every node of the table at the head of the list, in table order.
template <size_t N>
inline void SvrLinkClassTable(SvrRegistrationLists& lists, ClassRegNode (&table)[N]) {
    for (ClassRegNode& node : table) {
        node.Next = lists.Classes;
        lists.Classes = &node;
    }
}
template <size_t N>
inline void SvrLinkEnumTable(SvrRegistrationLists& lists, EnumRegNode (&table)[N]) {
    for (EnumRegNode& node : table) {
        node.Next = lists.Enums;
        lists.Enums = &node;
    }
}

inline ClassServerInfo* SvrFillClassServerInfo(ClassServerInfo* info, uint32_t flags,
                                               const SvrRegistrationLists& lists) {
    if (!info) return info;
    info->Flags = flags;
    info->Version = kSvrVersion;
    info->Version2 = kSvrVersion;
    info->EnumList = lists.Enums;
    info->ClassList = lists.Classes;
    return info;
}

// One class server's registration: its flags and both lists, linked at construction.
class SvrClassServerTable {
public:
    explicit SvrClassServerTable(uint32_t flags) : flags_(flags) {}
    template <size_t NC>
    SvrClassServerTable(uint32_t flags, ClassRegNode (&classes)[NC]) : flags_(flags) {
        SvrLinkClassTable(lists_, classes);
    }
    template <size_t NE, size_t NC>
    SvrClassServerTable(uint32_t flags, EnumRegNode (&enums)[NE], ClassRegNode (&classes)[NC])
        : flags_(flags) {
        SvrLinkEnumTable(lists_, enums);
        SvrLinkClassTable(lists_, classes);
    }

    ClassServerInfo* Fill(ClassServerInfo* info) const {
        return SvrFillClassServerInfo(info, flags_, lists_);
    }
    SvrRegistrationLists& Lists() { return lists_; }

private:
    uint32_t flags_;
    SvrRegistrationLists lists_;
};

// The registration of a class server of one class and no enumerations, in one static object:
//
//     static SvrSingleClassServer gServer(42, DescribeClass(ClassId::VFBUsageDlg, ClassId::VObject,
//                                                           "VFBUsageDlg", 0, CreateFBUsageDlg),
//                                         &gFBUsageDlgMetaClass);
class SvrSingleClassServer {
public:
    SvrSingleClassServer(uint32_t flags, const ClassDescriptor& descriptor, VMetaClass** metaClassSlot)
        : descriptor_(descriptor), nodes_{{nullptr, metaClassSlot, &descriptor_}}, table_(flags, nodes_) {}
    SvrSingleClassServer(const SvrSingleClassServer&) = delete;
    SvrSingleClassServer& operator=(const SvrSingleClassServer&) = delete;

    ClassServerInfo* Fill(ClassServerInfo* info) const { return table_.Fill(info); }

private:
    ClassDescriptor descriptor_;
    ClassRegNode nodes_[1];
    SvrClassServerTable table_;
};
