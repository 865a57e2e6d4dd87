/*
 * Character and length checks for the texts placed after "AT". Letters here are ASCII letters
 * only, and no space or sign beyond the listed ones passes.
 */
#include "acpanel/modem.h"

namespace acpanel::modem {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool validInit(std::string_view text) {
  if (text.size() > kLongestInit) return false;
  for (char c : text) {
    if (!isDigit(c) && !isLetter(c) && c != '%' && c != '&' && c != '=') return false;
  }
  return true;
}

bool validNumber(std::string_view number) {
  // An empty number fails, and only capital W passes.
  if (number.empty() || number.size() > kLongestNumber) return false;
  for (char c : number) {
    if (!isDigit(c) && c != '*' && c != '#' && c != ',' && c != 'W') return false;
  }
  return true;
}

}  // namespace acpanel::modem
