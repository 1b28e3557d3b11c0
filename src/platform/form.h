// What the command handlers need of the main window; a real window, a script or the CLI.
#pragma once

#include "platform/hidden_line_mode.h"
#include "platform/surface.h"

#include <optional>
#include <string>

namespace kestrel {

// Texts the handlers read or write; all texts crossing this seam are UTF-8. COMBO1 is the
// view kind by its name ("two-point", "bird", "parallel"), EDIT5 the pitch in degrees.
// WARNINGS is no control but the form's choice to list warnings: "on" or "off".
enum class Control { TEXT1, TEXT6, EDIT1, EDIT2, EDIT3, EDIT4, COMBO1, EDIT5, WARNINGS };
enum class CheckBox { CHECK1, CHECK2 };
enum class Buttons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

class Form {
  public:
    virtual ~Form() = default;

    virtual std::string text(Control c) const = 0;
    virtual void setText(Control c, const std::string& text) = 0;
    virtual bool checked(CheckBox c) const = 0;
    // What the conversion does with covered lines; a front end without the choice shows all.
    virtual HiddenLines hiddenLines() const { return HiddenLines::show; }
    virtual void setHiddenLines(HiddenLines) {}
    // True when the mode stays as it is for the form's whole life: the conversion then builds
    // the faces that hide lines only if the mode wants them, since no later frame can.
    virtual bool hiddenLinesFixed() const { return false; }

    // LIST1: entries keep insertion order; selected() is -1 when none.
    virtual int listCount() const = 0;
    virtual int listSelected() const = 0;
    virtual void listAppend(const std::string& entry) = 0;
    virtual void listRemove(int index) = 0;
    virtual void listClear() = 0;

    // No icon; returns the button pressed.
    virtual Answer message(const std::string& caption, const std::string& text, Buttons b) = 0;
    // A message and where its cause lies in the drawing (layer, line, point); a window shows the
    // place on a second line of the same box. An empty place gives the plain message.
    virtual Answer messageAt(const std::string& caption, const std::string& text,
                             const std::string& place, Buttons b) {
        return message(caption, place.empty() ? text : text + "\n" + place, b);
    }
    // A mistake that does not stop the command; the command goes on as before.
    virtual void warning(const std::string& /*text*/) {}
    // The command that may have given warnings is over: a window lists them now, in one box.
    virtual void warningsDone() {}
    // The chosen full path of an existing file, or nothing when cancelled.
    virtual std::optional<std::string> openDialog(const std::string& title,
                                                  const std::string& initialName,
                                                  const std::string& filter) = 0;
    // The chosen path exactly as chosen (no extension added), confirmed before replacing.
    virtual std::optional<std::string> saveDialog(const std::string& title,
                                                  const std::string& proposedPath,
                                                  const std::string& filter) = 0;
    // Starts the associated application and returns at once.
    virtual bool openDocument(const std::string& path) = 0;

    // OP1, the preview.
    virtual Surface& surface() = 0;
    // Called after a handler has drawn on the surface, so the window can show it.
    virtual void surfaceChanged() {}
    // Called before a drawing is read, so a batch front end can name it in its messages.
    virtual void drawingStarted(const std::string& /*path*/) {}
    // Ends the program after the exit command has written the settings.
    virtual void quit() {}
};

} // namespace kestrel
