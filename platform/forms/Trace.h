#pragma once
// A trace of the modal windows and message boxes as they are shown and closed, for tests that
// drive the running program from outside: every box and form carries the application title, so
// only the program can say which one is on the screen. Off unless a file is opened.
//
// One line per event, fields separated by tabs, each line flushed at once:
//     shown   <kind>  <window id>  <class>  <title>  <text>
//     closed  <kind>  <window id>  <class>  <result>
//     note    <what>  <text>
// kind is message, question, input, password, folder, openfile, savefile, modal (a form shown
// modally) or window (the main window); the window id is the native one (an X window on xcb, so
// that a driver can wait for it to be active); text is the message, prompt or object name, with
// backslash, tab, line feed and carriage return written as \\, \t, \n and \r.
#include <QString>

class QWidget;

namespace plat::trace {

// Appends the trace to file from now on; an empty name stops it. False when it cannot be opened.
bool Open(const QString& file);
bool On();

// Writes the "shown" line of w when it is first shown (its native window exists then), and
// returns at once. kind and text as above; the class is w's own.
void WhenShown(QWidget* w, const char* kind, const QString& text);
// Writes the "closed" line of w with the result that closed it.
void Closed(QWidget* w, const char* kind, const QString& result);

// Writes a "note" line: an event of the program that no window shows (a self-demo step ending).
void Note(const QString& what, const QString& text);

// The field as a trace line writes it.
QString Escaped(const QString& field);

}  // namespace plat::trace
