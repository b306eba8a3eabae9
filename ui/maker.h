// The maker's lines that the windows show.
#pragma once

// Fixed text as compile-time constants, which inline lets several source files include without
// duplicate definitions.
inline constexpr const char *MakerCompany = "Quorvel Games";
// Repeats the text of MakerCompany rather than building on it, so change both together.
inline constexpr const char *MakerCompanyNotice = "(c) 2000 Quorvel Games";
inline constexpr const char *MakerAuthorNotice = "(c) 2000 by the Quorvel info authors";
inline constexpr const char *MakerEmail = "E-mail: info@example.org";
inline constexpr const char *MakerNetMail = "FidoNet: 2:0/0.0";
inline constexpr const char *MakerPostalAddress = "Post: 1 Example Street, Exampletown";
inline constexpr const char *MakerPhone = "Phone: +1 555 0100 (example)";
