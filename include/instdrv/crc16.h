// Table-driven 16-bit CRCs for the block links of the device drivers.
//
// A CRC is a 16-bit register kept by the caller; a table is 256 words the caller owns, filled
// once per polynomial. Polynomials 0x8408 and 0xA001 (the bit-reversed forms of 0x1021 and
// 0x8005) are processed least significant bit first ("reflected"); every other polynomial,
// 0x1021 and 0x8005 among them, most significant bit first ("forward"). The functions keep no
// state of their own.
//
// A message as the links compute it: CrcMakeTable once, then per message CrcReset, CrcUpdate
// over the bytes (in as many calls as the bytes come in) and CrcSwapBytes. From 0 and without
// a final XOR these are the catalogued CRC-16/XMODEM (0x1021), CRC-16/UMTS (0x8005),
// CRC-16/KERMIT (0x8408) and CRC-16/ARC (0xA001) before the swap.
#pragma once

#include <stdint.h>

// True for the polynomials run least significant bit first.
bool CrcIsReflected(uint32_t polynomial);

// Fills the table of the polynomial.
void CrcMakeTable(uint32_t polynomial, uint16_t table[256]);
// Sets the CRC to 0.
void CrcReset(uint16_t& crc);
// Runs the CRC over count bytes in order with the polynomial's table; count 0 changes nothing.
void CrcUpdate(uint16_t& crc, uint32_t polynomial, const uint16_t table[256], const uint8_t* bytes,
               uint32_t count);
// Exchanges the CRC's two bytes for a reflected polynomial; no change for any other.
void CrcSwapBytes(uint16_t& crc, uint32_t polynomial);

// The table entry of a byte value.
uint16_t CrcForwardEntry(uint8_t byte, uint32_t polynomial);
uint16_t CrcReflectedEntry(uint8_t byte, uint32_t polynomial);
// One byte through the CRC.
void CrcForwardStep(uint8_t byte, uint16_t& crc, const uint16_t table[256]);
void CrcReflectedStep(uint8_t byte, uint16_t& crc, const uint16_t table[256]);
