/*
 * Declares one arms::on overload per msg type, each taking the shared Context and the message.
 * Because every overload has the same name and differs only in its second parameter, a caller
 * holding a concrete message reaches the right handler through overload resolution. The groups
 * mark which source file defines each handler.
 */
#pragma once

#include "dispatcher.h"
#include "msg.h"

namespace selkan::arms {

// One function per `Msg` variant: what the dispatcher does with it.

// Tabs and navigation (tab_arms.cpp).
void on(Context& context, const msg::Go& go);
void on(Context& context, const msg::Home& home);
void on(Context& context, const msg::Back& back);
void on(Context& context, const msg::Forward& forward);
void on(Context& context, const msg::Pane& pane);
void on(Context& context, const msg::NewTab& new_tab);
void on(Context& context, const msg::CloseTab& close_tab);
void on(Context& context, const msg::SelectTab& select_tab);

// Reports and requests about the page (page_arms.cpp).
void on(Context& context, const msg::Reload& reload);
void on(Context& context, const msg::PageUrl& page_url);
void on(Context& context, const msg::Title& title);
void on(Context& context, const msg::Chain& chain);
void on(Context& context, const msg::ShowFind& show_find);
void on(Context& context, const msg::Find& find);
void on(Context& context, const msg::FocusUrl& focus_url);

// Zoom (zoom.cpp).
void on(Context& context, const msg::ZoomIn& zoom_in);
void on(Context& context, const msg::ZoomOut& zoom_out);
void on(Context& context, const msg::ZoomReset& zoom_reset);
void on(Context& context, const msg::ZoomSet& zoom_set);

// The desk (desk_arms.cpp).
void on(Context& context, const msg::Star& star);
void on(Context& context, const msg::EarnToggle& earn_toggle);
void on(Context& context, const msg::EarnSubmit& earn_submit);
void on(Context& context, const msg::RequestDesk& request_desk);
void on(Context& context, const msg::SetPref& set_pref);
void on(Context& context, const msg::Clear& clear);

}  // namespace selkan::arms
