#pragma once

#include "widgets/edit.h"
#include "widgets/form.h"
#include "widgets/memo.h"
#include "widgets/select_directory_dialog.h"
#include "widgets/status_bar.h"

#include <string>
#include <string_view>

// What the connections and bandwidth controls contribute to the command line ("-n 7", "").
extern std::string ParameterVerbindungen;
extern std::string ParameterBandbreite;

// The question of the end/abort button.
extern const std::string_view endConfirmationText;

// The window definition of the main window.
const widgets::FormDefinition& formtidyFetchDeskDefinition();

class TFormtidyFetchDesk : public widgets::Form {
  public:
    TFormtidyFetchDesk();

    widgets::Button& BitBtnStartDownload;
    widgets::Button& ButtonDialogPfadsuche;
    widgets::Button& ButtonAbbruch;
    widgets::Button& ButtonHomeDokumente;
    widgets::CheckBox& CheckBoxBandbreite;
    widgets::CheckBox& CheckBoxVerbindungen;
    widgets::Edit& EditBandbreite;
    widgets::Edit& EditVerbindungen;
    widgets::Edit& EditDownloadUrl;
    widgets::Edit& EditDownloadpfad;
    widgets::Edit& EditBefehl;
    widgets::Label& LabelBytesProSekunde;
    widgets::Label& LabelBandbreite;
    widgets::Label& LabelVerbindungen;
    widgets::Label& LabelBefehlGREP;
    widgets::Label& LabelDownloadUrl;
    widgets::Label& LabelDownloadpfad;
    widgets::Memo& MemoAnleitung;
    widgets::Panel& PanelComputer;
    widgets::SelectDirectoryDialog& SelectDirectoryDialog;
    widgets::StatusBar& StatusBar;

    void BitBtnStartDownloadClick(widgets::Object& Sender);
    void ButtonAbbruchClick(widgets::Object& Sender);
    void ButtonHomeDokumenteClick(widgets::Object& Sender);
    void ButtonDialogPfadsucheClick(widgets::Object& Sender);
    void CheckBoxVerbindungenChange(widgets::Object& Sender);
    void CheckBoxBandbreiteChange(widgets::Object& Sender);
    void EditBefehlChange(widgets::Object& Sender);
    void EditDownloadpfadChange(widgets::Object& Sender);
    void EditDownloadUrlChange(widgets::Object& Sender);
    void FormCreate(widgets::Object& Sender);
    // Recomposes the command field from the option texts and the address field.
    void Befehl(widgets::Object& Sender);

  protected:
    widgets::Handler method(std::string_view name) override;

  private:
    struct OptionRule;
    struct NumberRule;
    void optionChanged(const OptionRule& rule, widgets::Object& Sender);
    bool inputAccepted();
    bool numberAccepted(const NumberRule& rule);
    void runCommand(const std::string& commandLine);
};

extern TFormtidyFetchDesk* FormtidyFetchDesk;
