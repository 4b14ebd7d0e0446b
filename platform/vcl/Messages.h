#pragma once
// Message records: typed views of a TMessage for the messages that controls handle, and the
// packing of mouse positions into a message's LParam.

#include <cstdint>

#include "platform/classes/Classes.h"
#include "platform/win/Windows.h"

// A mouse message carries the position as two signed 16-bit halves of LParam.
constexpr std::intptr_t MakeMouseLParam(int X, int Y) {
  return static_cast<std::intptr_t>(
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(X))) |
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(Y)) << 16));
}
constexpr int MouseLParamX(std::intptr_t LParam) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(LParam & 0xFFFF));
}
constexpr int MouseLParamY(std::intptr_t LParam) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((LParam >> 16) & 0xFFFF));
}

// WM_SIZE: the new width and height as the two 16-bit halves of LParam.
constexpr std::intptr_t MakeSizeLParam(int Width, int Height) {
  return MakeMouseLParam(Width, Height);
}

// The mouse-key flag of the Alt key in mouse messages (the Windows flags have none).
constexpr unsigned MK_ALT = 0x0100;

// The MK_ flags of a mouse message and the shift state they stand for, one table read both
// ways.
namespace platform_detail {
struct TMouseKeyFlag {
  unsigned Key;
  TShiftStateFlag Flag;
};
inline constexpr TMouseKeyFlag MouseKeyFlags[] = {
    {MK_SHIFT, ssShift},  {MK_CONTROL, ssCtrl},  {MK_ALT, ssAlt},
    {MK_LBUTTON, ssLeft}, {MK_RBUTTON, ssRight}, {MK_MBUTTON, ssMiddle},
};
}  // namespace platform_detail

constexpr TShiftState KeysToShiftState(unsigned Keys) {
  TShiftState Shift;
  for (const auto& F : platform_detail::MouseKeyFlags)
    if (Keys & F.Key) Shift << F.Flag;
  return Shift;
}
constexpr unsigned ShiftStateToKeys(TShiftState Shift) {
  unsigned Keys = 0;
  for (const auto& F : platform_detail::MouseKeyFlags)
    if (Shift.Contains(F.Flag)) Keys |= F.Key;
  return Keys;
}

// WM_LBUTTONDOWN .. WM_MBUTTONDBLCLK, WM_MOUSEMOVE: WParam holds the MK_ flags. WM_MOUSEWHEEL
// has the flags in the low word and the signed wheel distance in the high word.
struct TWMMouse {
  const TMessage& Message;
  unsigned Keys() const { return static_cast<unsigned>(Message.WParam); }
  TShiftState Shift() const { return KeysToShiftState(Keys() & 0xFFFF); }
  int XPos() const { return MouseLParamX(Message.LParam); }
  int YPos() const { return MouseLParamY(Message.LParam); }
};

// WM_KEYDOWN, WM_KEYUP, WM_CHAR, CM_DIALOGKEY, CM_DIALOGCHAR: WParam holds the key code or the
// character; LParam has bit 29 set while Alt is held and, beyond the bits that Windows uses,
// flags for Shift and Ctrl.
constexpr std::intptr_t KeyDataAltFlag = std::intptr_t{1} << 29;
constexpr std::intptr_t KeyDataShiftFlag = std::intptr_t{1} << 40;
constexpr std::intptr_t KeyDataCtrlFlag = std::intptr_t{1} << 41;

constexpr TShiftState KeyDataToShiftState(std::intptr_t KeyData) {
  TShiftState Shift;
  if (KeyData & KeyDataAltFlag) Shift << ssAlt;
  if (KeyData & KeyDataShiftFlag) Shift << ssShift;
  if (KeyData & KeyDataCtrlFlag) Shift << ssCtrl;
  return Shift;
}
constexpr std::intptr_t ShiftStateToKeyData(TShiftState Shift) {
  return (Shift.Contains(ssAlt) ? KeyDataAltFlag : 0) |
         (Shift.Contains(ssShift) ? KeyDataShiftFlag : 0) |
         (Shift.Contains(ssCtrl) ? KeyDataCtrlFlag : 0);
}

struct TWMKey {
  TMessage& Message;
  unsigned short CharCode() const { return static_cast<unsigned short>(Message.WParam); }
  void SetCharCode(unsigned short Code) { Message.WParam = Code; }
  TShiftState Shift() const { return KeyDataToShiftState(Message.LParam); }
};

// WM_TIMER: WParam is the timer's identifier.
struct TWMTimer {
  const TMessage& Message;
  unsigned TimerID() const { return static_cast<unsigned>(Message.WParam); }
};

// WM_ERASEBKGND, WM_PAINT: WParam is the device context to draw on.
struct TWMPaint {
  const TMessage& Message;
  HDC DC() const { return reinterpret_cast<HDC>(Message.WParam); }
};
