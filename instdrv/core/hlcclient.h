// The older C interface's registration state as the library's own code sees it.
#pragma once

class DriverManager;

// The driver registry while a client is registered, else null.
DriverManager* HlcRegistry();
