// The faces of a node of the transfer window's trees, asked for through QueryInterface.
#pragma once

#include "instdrv/deviceinterfaces.h"

// The node's face of that interface with a reference, or null (also for a null node).
template <class Interface>
Interface* FaceOf(IUnknown* node, REFIID iid) {
    Interface* face = nullptr;
    if (node && FAILED(node->QueryInterface(iid, reinterpret_cast<void**>(&face)))) return nullptr;
    return face;
}

inline IDirectoryInfo* DirectoryFace(IUnknown* node) {
    return FaceOf<IDirectoryInfo>(node, IID_IDirectoryInfo);
}

inline IDeviceInfo* DeviceFace(IUnknown* node) {
    return FaceOf<IDeviceInfo>(node, IID_IDeviceInfo);
}

// True when the node answers IDirectoryInfo.
inline bool IsDirectoryNode(IUnknown* node) {
    IDirectoryInfo* folder = DirectoryFace(node);
    if (folder) folder->Release();
    return folder != nullptr;
}
