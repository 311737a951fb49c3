// INF-like text for the scan's benchmark and tests: the sections, keys and
// strings that OEM INF copies are made of, mixed case, with the near-misses
// a real machine carries (the product's maker's other adapters, its name
// spelled with "For"), and never the product's search text itself.
#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace perf
{

inline std::string InfLikeText(size_t cb, unsigned seed)
{
    static const char* const kLines[] = {
        "[Version]",
        "Signature=\"$Windows NT$\"",
        "Class=Ports",
        "ClassGuid={4D36E978-E325-11CE-BFC1-08002BE10318}",
        "Provider=%%Mfg%%",
        "DriverVer=07/01/2001,5.1.2600.%d",
        "[Manufacturer]",
        "%%Mfg%%=Models",
        "[Models]",
        "%%Desc%d%%=Install%d,USB\\VID_%04d&PID_%04d",
        "[Install%d.NT]",
        "CopyFiles=Install.CopyFiles",
        "AddReg=Install.AddReg",
        "HKR,,PortSubClass,1,%02d",
        "HKR,,EnumPropPages32,,\"MsPorts.dll,SerialPortPropPageProvider\"",
        "[Install.NT.Services]",
        "AddService=usbser%d,0x00000002,Service.Install",
        "ServiceType=1",
        "StartType=3",
        "ErrorControl=1",
        "ServiceBinary=%%12%%\\usbser%d.sys",
        "[SourceDisksFiles]",
        "usbser.sys=1,,",
        "; Serial port adapters of the same family",
        "Desc%d=\"KR420-BDX For USB\"",
        "Desc%d=\"KR420-BDX  USB Cable\"",
        "Desc%d=\"kr420-bdx usx\"",
        "Desc%d=\"QLMB-207 USB Port Adapter\"",
        "Desc%d=\"VRK USB Port Adapter\"",
        "Desc%d=\"ZRD USB Serial Converter %d\"",
        "Mfg=\"Standard port types\"",
        "DiskName=\"Installation Disk %d\"",
        "",
    };
    const size_t nLines = sizeof(kLines) / sizeof(kLines[0]);
    std::mt19937 g(seed);
    std::string s;
    s.reserve(cb + 160);
    char line[160];
    while (s.size() < cb) {
        unsigned a = g() % 10000, b = g() % 10000;
        std::snprintf(line, sizeof(line), kLines[g() % nLines], a, b, a, b);
        s += line;
        s += "\r\n";
    }
    s.resize(cb);
    return s;
}

} // namespace perf
