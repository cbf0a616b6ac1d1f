#pragma once
// The characters' voice: a typewriter that types dialogue lines word by word, the portrait
// changer of a conversation, and the thought bubble of the cleaning scenes.
#include <string>
#include <vector>

#include "core/face.hpp"
#include "engine/assets.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

class SettingsManager;
class Typewritter;

// At each line of a conversation: the speaker's portrait in the pop-up, and the speaker's
// lips to the typewriter.
class Popupchange : public eng::SceneScript {
    ENGINE_COMPONENT(Popupchange)
public:
    eng::Ref<eng::SceneObject> popup;
    std::vector<eng::Ref<LipControl>> lips;
    std::vector<const eng::Sprite*> popupSpr;
    std::vector<int> characterOrder;  // the speaker of each line, an index into lips and popupSpr
    // The scenes call this field "type", a name every component already uses for its type.
    eng::Ref<Typewritter> typeWriter;

    void checkCharacter();

    static void describe(eng::Describe<Popupchange>& d);

private:
    int charcount = 0;
};

// Types `Dialogues` one line per StartTyping; the continue button is shown between lines
// and the next button after the last.
class Typewritter : public eng::SceneScript {
    ENGINE_COMPONENT(Typewritter)
public:
    eng::Ref<Popupchange> pop;
    float wordsPerSecond = 2.0f;
    eng::Ref<eng::UiText> InfoTxt;
    std::vector<std::string> Dialogues;
    int TypeSoundIndex = 0;
    eng::Ref<LipControl> lipCtrl;
    eng::Ref<eng::SceneObject> continueBtn;
    eng::Ref<eng::SceneObject> NextBtn;
    bool StartOnPlay = true;
    bool EnableSound = false;
    bool isConversation = false;

    void OnStart() override;
    void OnFrame() override;

    void StartTyping();
    void typeSound();

    static void describe(eng::Describe<Typewritter>& d);

private:
    void endLine();

    eng::Ref<SettingsManager> settingsMngr;
    std::string fullText;
    std::string textShownOnScreen;
    float timeElapsed = 0.0f;
    bool istyping = false;
    int InfoStep = 0;
};

// A thought bubble that pops up with the next of `words`, in one shuffled order that
// repeats.
class DreamControl : public eng::SceneScript {
    ENGINE_COMPONENT(DreamControl)
public:
    eng::Ref<eng::SceneObject> dream;
    eng::Ref<eng::UiText> dreamTxt;
    std::vector<std::string> words;
    std::vector<eng::Ref<eng::SceneObject>> poses;

    void OnStart() override;
    void OnDisabled() override;

    void ShowDream();
    void HideDream();

    static void describe(eng::Describe<DreamControl>& d) {
        d.field("dream", &DreamControl::dream)
            .field("dreamTxt", &DreamControl::dreamTxt)
            .field("words", &DreamControl::words)
            .field("poses", &DreamControl::poses)
            .method("ShowDream", &DreamControl::ShowDream)
            .method("HideDream", &DreamControl::HideDream);
    }

private:
    int count = 0;
    float dreamScale = 1.0f;
    std::vector<int> randAry;
};

void registerDialogueScripts();

}  // namespace game
