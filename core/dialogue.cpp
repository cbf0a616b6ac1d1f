/*
 * Types dialogue lines word by word, switches portrait and lips between speakers, and pops up
 * shuffled thoughts in a bubble. StartTyping loads the line at InfoStep, OnFrame reveals it as
 * time passes, and endLine stops the lips, advances InfoStep and shows the button for what comes
 * next. Popupchange counts lines by itself, so it agrees with InfoStep only while it is called
 * once per line. The bubble works separately, with a delayed HideDream following each ShowDream.
 */
#include "core/dialogue.hpp"

#include <algorithm>
#include <cmath>

#include "core/extension_methods.hpp"
#include "core/settings_manager.hpp"
#include "engine/engine.hpp"
#include "engine/tween.hpp"

namespace game {

// ---- Popupchange ----------------------------------------------------------------------------

void Popupchange::describe(eng::Describe<Popupchange>& d) {
    d.field("popup", &Popupchange::popup)
        .field("lips", &Popupchange::lips)
        .field("popupSpr", &Popupchange::popupSpr)
        .field("characterOrder", &Popupchange::characterOrder)
        .field("type", &Popupchange::typeWriter)
        .method("checkCharacter", &Popupchange::checkCharacter);
}

void Popupchange::checkCharacter() {
    // Lines beyond the end of characterOrder keep the last speaker.
    if (charcount >= static_cast<int>(characterOrder.size())) return;
    const int speaker = eng::at(characterOrder, charcount);
    typeWriter->lipCtrl = eng::at(lips, speaker);
    ExtensionMethods::SetSprite(*popup, eng::at(popupSpr, speaker), 100.0f, true);
    // Counted only after the lookups succeeded, so a bad speaker index does not skip a line.
    ++charcount;
}

// ---- Typewritter ----------------------------------------------------------------------------

void Typewritter::describe(eng::Describe<Typewritter>& d) {
    d.field("pop", &Typewritter::pop)
        .field("wordsPerSecond", &Typewritter::wordsPerSecond)
        .field("InfoTxt", &Typewritter::InfoTxt)
        .field("Dialogues", &Typewritter::Dialogues)
        .field("TypeSoundIndex", &Typewritter::TypeSoundIndex)
        .field("lipCtrl", &Typewritter::lipCtrl)
        .field("continueBtn", &Typewritter::continueBtn)
        .field("NextBtn", &Typewritter::NextBtn)
        .field("StartOnPlay", &Typewritter::StartOnPlay)
        .field("EnableSound", &Typewritter::EnableSound)
        .field("isConversation", &Typewritter::isConversation)
        .method("StartTyping", &Typewritter::StartTyping)
        .method("typeSound", &Typewritter::typeSound);
}

void Typewritter::OnStart() {
    // A scene without a settings panel still types; only the sounds need the panel.
    if (eng::SceneObject* panel = eng::find("SettingPanel")) settingsMngr = panel->get<SettingsManager>();
    if (StartOnPlay) StartTyping();
}

void Typewritter::StartTyping() {
    // After the last line there is nothing left to type; the scenes offer only NextBtn then.
    if (InfoStep >= static_cast<int>(Dialogues.size())) return;
    // Must come before lipCtrl is used below, because checkCharacter replaces it with the lips of
    // the new speaker.
    if (isConversation) pop->checkCharacter();
    if (continueBtn->isActiveSelf()) {
        continueBtn->setActive(false);
        settingsMngr->BtnClickSnd();
    }
    if (lipCtrl) lipCtrl->StartAnim();
    fullText = eng::at(Dialogues, InfoStep);
    istyping = true;
    timeElapsed = 0.0f;
    // The period is fixed for the line; at time scale 0 it is 0, which repeats once per frame.
    callRepeating("typeSound", 0.0f, 10.0f * eng::clock::delta());
}

// Repeats from the start of a line until OnFrame cancels it, ten frame lengths apart: a first
// frame of 1/60 s gives about 0.17 s between sounds.
void Typewritter::typeSound() {
    if (EnableSound) settingsMngr->PlayAtOnce(TypeSoundIndex);
}

void Typewritter::OnFrame() {
    if (!istyping) return;
    timeElapsed += eng::clock::delta();
    // Words due so far; bounded by the line's length so that a long wait cannot overflow.
    const double due = std::floor(static_cast<double>(timeElapsed) * static_cast<double>(wordsPerSecond));
    const double most = static_cast<double>(fullText.size()) + 1.0;
    long long n = static_cast<long long>(std::clamp(due, -1.0, most));
    for (std::size_t i = 0; i < fullText.size(); ++i) {
        if (fullText[i] == ' ') --n;
        if (n <= 0) {
            textShownOnScreen = fullText.substr(0, i);
            InfoTxt->text = textShownOnScreen;
            return;
        }
    }
    textShownOnScreen = fullText;
    InfoTxt->text = textShownOnScreen;
    cancelCalls("typeSound");
    endLine();
}

void Typewritter::endLine() {
    istyping = false;
    // Advanced before the test below, so InfoStep already names the next line, or equals the line
    // count after the last.
    ++InfoStep;
    if (lipCtrl) lipCtrl->StopAnimation();
    if (InfoStep < static_cast<int>(Dialogues.size())) continueBtn->setActive(true);
    else NextBtn->setActive(true);
}

// ---- DreamControl ---------------------------------------------------------------------------

void DreamControl::OnStart() {
    randAry.assign(words.size(), 0);
    ExtensionMethods::GenerateRandArray(randAry, static_cast<int>(words.size()));
    // Remembered while the bubble still has its authored size, since hiding it shrinks the scale
    // to 0.
    dreamScale = dream->localScale().x;
    dream->setActive(false);
}

void DreamControl::OnDisabled() { engine().tweener().stop(*dream); }

void DreamControl::ShowDream() {
    dreamTxt->text = eng::at(words, eng::at(randAry, count));
    // Ends a show or hide still in progress, so that it cannot work against the new one.
    engine().tweener().stop(*dream);
    if (!poses.empty()) {
        eng::SceneObject& place = *eng::at(poses, eng::random::range(0, static_cast<int>(poses.size())));
        ExtensionMethods::SetPosition(*dream, place);
        ExtensionMethods::SetRotation(*dream, place);
    }
    // DreamShow takes the current scale as its goal; after a hide that would be 0 and the bubble
    // would stay invisible.
    ExtensionMethods::SetScale(*dream, dreamScale);
    ExtensionMethods::DreamShow(*dream);
    count = (count + 1) % static_cast<int>(words.size());
    // Growing takes 1 second, so the bubble stands at full size for about 0.4 seconds before it
    // shrinks.
    callLater("HideDream", 1.4f);
}

void DreamControl::HideDream() { ExtensionMethods::DreamHide(*dream); }

void registerDialogueScripts() {
    eng::registerComponent<Popupchange>();
    eng::registerComponent<Typewritter>();
    eng::registerComponent<DreamControl>();
}

}  // namespace game
