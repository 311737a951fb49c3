// What the detection tests share: the product's registry rows as the tests
// spell them (tests/support/product_rows.h), the names detection follows
// below them, and a few builders of values and file contents.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/product_rows.h"
#include "tests/support/text.h"

namespace dt
{

using rows::Instance;
using rows::kHardwareId;
using rows::kProductDesc;
using rows::kUsbClass;
using rows::kWdmClass;
using rows::kWdmModemClass;

// The enumerated USB device with its separator: a DeviceKey follows.
const std::string kUsbDevice = std::string(rows::kUsbEnum) + "\\";

const char kDeviceKey[] = "5&1A2B3C4D&0&1";
const char kProductName[] = "KR420-BDX USB"; // what marks an OEM copy of the product's INF

// A REG_SZ as the registry stores it, with its terminating zero.
inline std::string Sz(const std::string& text)
{
    return text + std::string(1, '\0');
}

using text::Utf16;

// The product's INF as the system keeps its OEM copy; the product's name
// stands in its strings section. An ANSI copy has a Shift-JIS maker's name.
inline std::string ProductInf(const std::string& name = kProductDesc, bool shiftJis = true)
{
    return "[Version]\r\nSignature=\"$CHICAGO$\"\r\nClass=Ports\r\nProvider=%Mfg%\r\n\r\n"
           "[Strings]\r\nMfg=\"" +
           std::string(shiftJis ? "\x83\x8f\x81\x5b\x83\x8b\x83\x68" : "World") + "\"\r\nDesc=\"" +
           name + "\"\r\n";
}

// The same as a UTF-16 file, as later systems write their OEM copies.
inline std::string WideProductInf(const std::string& name = kProductDesc, bool bom = true)
{
    return Utf16(ProductInf(name, false), bom);
}

// An INF of some other device.
inline std::string OtherInf()
{
    return "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Mouse\r\n\r\n"
           "[Strings]\r\nDesc=\"USB Optical Mouse\"\r\n";
}

} // namespace dt
