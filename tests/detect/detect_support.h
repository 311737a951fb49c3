// What the detection tests share: the product's registry rows and file names
// as the tests spell them (written out here, not taken from the program's
// catalogue, so that a wrong row shows), and a few builders of values and
// file contents.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace dt
{

const char kUsbClass[] = "System\\CurrentControlSet\\Services\\Class\\Usb\\";
const char kWdmClass[] = "System\\CurrentControlSet\\Services\\Class\\Wdm\\";
const char kWdmModemClass[] = "System\\CurrentControlSet\\Services\\Class\\WDMMODEM\\";
const char kUsbDevice[] = "ENUM\\USB\\VID_0D5A&PID_0213\\";

const char kProductDesc[] = "KR420-BDX USB Port Adapter";
const char kHardwareId[] = "USB\\VID_0D5A&PID_0213";
const char kDeviceKey[] = "5&1A2B3C4D&0&1";
const char kProductName[] = "KR420-BDX USB"; // what marks an OEM copy of the product's INF

// The instance key of a device class for k, numbered as the system does.
inline std::string Instance(const char* cls, int k)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%04d", k);
    return cls + std::string(number);
}

// A REG_SZ as the registry stores it, with its terminating zero.
inline std::string Sz(const std::string& text)
{
    return text + std::string(1, '\0');
}

// UTF-16LE of an ASCII text, optionally behind a byte order mark.
inline std::string Utf16(const std::string& text, bool bom)
{
    std::string r = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : text) {
        r += c;
        r += '\0';
    }
    return r;
}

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
