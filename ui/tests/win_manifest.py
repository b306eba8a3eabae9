"""The application manifest as Windows reads it from quorvel.exe (argv[1]): resource type 24, id 1,
extracted with wrestool. Windows ignores an element in a namespace other than its own, so each
one is looked up by its full name."""
import subprocess
import sys
import xml.etree.ElementTree as ET

from checks import check, failures, verdict

ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
SETTINGS = f"{ASM3}application/{ASM3}windowsSettings/"

# (path from the root, attribute or None for the text, what it must be)
EXPECTED = [
    (f"{ASM3}trustInfo/{ASM3}security/{ASM3}requestedPrivileges/{ASM3}requestedExecutionLevel",
     "level", "asInvoker"),
    (f"{ASM3}trustInfo/{ASM3}security/{ASM3}requestedPrivileges/{ASM3}requestedExecutionLevel",
     "uiAccess", "false"),
    (f"{SETTINGS}{SETTINGS_2005}dpiAware", None, "true/pm"),
    (f"{SETTINGS}{SETTINGS_2016}dpiAwareness", None, "PerMonitorV2"),
]


extracted = subprocess.run(["wrestool", "-x", "--raw", "-t", "24", "-n", "1", sys.argv[1]],
                           capture_output=True, check=False)
manifest = extracted.stdout
check(extracted.returncode == 0 and manifest, "no manifest (type 24, id 1) in the program")
if not failures:
    print(manifest.decode("utf-8"))
    root = ET.fromstring(manifest)
    check(root.tag == f"{ASM1}assembly", f"the root element is {root.tag}")
    check(root.get("manifestVersion") == "1.0", "manifestVersion is not 1.0")
    for path, attribute, value in EXPECTED:
        found = root.findall(path)
        shown = [element.get(attribute) if attribute else (element.text or "").strip()
                 for element in found]
        check(shown == [value], f"{path.split('}')[-1]} {attribute or ''}: {shown}, not {value}")
    systems = [element.get("Id") for element in
               root.findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                            f"{COMPATIBILITY}supportedOS")]
    check(WINDOWS_10_AND_11 in systems, f"Windows 10 and 11 are not among {systems}")
    # A code page of the manifest's own (UTF-8) would replace the system's ANSI code page.
    check(not [e for e in root.iter() if e.tag.endswith("}activeCodePage")],
          "it sets activeCodePage")
sys.exit(verdict())
