/*
 * Lists every message the browser core acts on. Each is a small struct that owns just the data its
 * action needs, and Msg is a std::variant over all of them. Handlers such as the overloaded on()
 * functions in the arms take one alternative each. Defaulted equality on every struct lets whole
 * Msg values compare. Two Msgs are equal only when they hold the same alternative with equal
 * fields, which lets tests check queued messages directly.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "json.h"

namespace selkan {

// The variants of `Msg`, each owning its payload.
namespace msg {
struct Go { std::string target; bool operator==(const Go&) const = default; };
struct Home { bool operator==(const Home&) const = default; };
struct Back { bool operator==(const Back&) const = default; };
struct Forward { bool operator==(const Forward&) const = default; };
struct Reload { bool operator==(const Reload&) const = default; };
struct Pane { std::string id; bool operator==(const Pane&) const = default; };
struct PageUrl { std::string url; bool operator==(const PageUrl&) const = default; };
struct Title { std::string title; bool operator==(const Title&) const = default; };
struct Chain { std::string json; bool operator==(const Chain&) const = default; };
struct NewTab { bool operator==(const NewTab&) const = default; };
struct CloseTab { std::optional<std::uint64_t> id; bool operator==(const CloseTab&) const = default; };
struct SelectTab { std::uint64_t id; bool operator==(const SelectTab&) const = default; };
struct Star { bool operator==(const Star&) const = default; };
struct ShowFind { bool operator==(const ShowFind&) const = default; };
struct Find { std::string query; bool operator==(const Find&) const = default; };
struct FocusUrl { bool operator==(const FocusUrl&) const = default; };
struct ZoomIn { bool operator==(const ZoomIn&) const = default; };
struct ZoomOut { bool operator==(const ZoomOut&) const = default; };
struct ZoomReset { bool operator==(const ZoomReset&) const = default; };
struct EarnToggle { bool operator==(const EarnToggle&) const = default; };
struct EarnSubmit { bool operator==(const EarnSubmit&) const = default; };
struct RequestDesk { bool operator==(const RequestDesk&) const = default; };
struct ZoomSet { double factor; bool operator==(const ZoomSet&) const = default; };
// The defaulted == compares value with Json's own equality operator, so Json must provide one for
// this to compile.
struct SetPref { std::string key; Json value; bool operator==(const SetPref&) const = default; };
struct Clear { std::string what; bool operator==(const Clear&) const = default; };
}  // namespace msg

// Everything that changes the browser's state reaches the main thread as one of these.
using Msg = std::variant<msg::Go, msg::Home, msg::Back, msg::Forward, msg::Reload, msg::Pane,
                         msg::PageUrl, msg::Title, msg::Chain, msg::NewTab, msg::CloseTab,
                         msg::SelectTab, msg::Star, msg::ShowFind, msg::Find, msg::FocusUrl,
                         msg::ZoomIn, msg::ZoomOut, msg::ZoomReset, msg::EarnToggle,
                         msg::EarnSubmit, msg::RequestDesk, msg::ZoomSet, msg::SetPref, msg::Clear>;

}  // namespace selkan
