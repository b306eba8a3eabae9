// The texts the two windows show, each written once: the desktop's windows and the page both
// take them from here. Each is named for the component that shows it.
#pragma once

namespace Form1Text {

inline constexpr const char *Caption = "Quorvel info v1.0 beta";
inline constexpr const char *Label1 = "Unit name";
inline constexpr const char *Label2 = "Unit damage ";
inline constexpr const char *Label3 = "-";
inline constexpr const char *Label4 = "Attack skill";
inline constexpr const char *Label5 = "Defense skill";
inline constexpr const char *Label7 = "Hit points";
inline constexpr const char *Label9 = "Quantity";
inline constexpr const char *Label8 = "Enemy defense skill";
inline constexpr const char *Label10 = "Total damage";
inline constexpr const char *Label11 = "Program coefficient";
// The maker's notice.
inline constexpr const char *Label6 = "(c) 2000 Quorvel Games";
inline constexpr const char *Button2 = "Calculate";
inline constexpr const char *Button3 = "Save";
inline constexpr const char *Button1 = "Quit";
inline constexpr const char *Button4 = "About";
// The boxes' texts as the window opens.
inline constexpr const char *Edit1 = "Unit";
inline constexpr const char *Edit2 = "1-1";
inline constexpr const char *Edit3 = "1";
inline constexpr const char *Memo1 = "This coefficient shows the number of turns \n"
                                     "needed to unit in order to kill the same unit";
// What a screen reader calls the inputs that no label names.
inline constexpr const char *SpinEdit1Name = "Unit damage, lowest";
inline constexpr const char *SpinEdit2Name = "Unit damage, highest";
inline constexpr const char *Memo1Name = "About the program coefficient";

} // namespace Form1Text

// The About window: the program's version and the maker's lines.
namespace Form2Text {

inline constexpr const char *Caption = "About";
inline constexpr const char *Label5 = "Program version 1.0.0 beta";
inline constexpr const char *Label1 = "(c) 2000 by the Quorvel info authors";
inline constexpr const char *Label2 = "Quorvel Games";
inline constexpr const char *Label3 = "E-mail: info@example.org";
inline constexpr const char *Label4 = "FidoNet: 2:0/0.0";
inline constexpr const char *Label6 = "Post: 1 Example Street, Exampletown";
inline constexpr const char *Label7 = "Phone: +1 555 0100 (example)";

} // namespace Form2Text
