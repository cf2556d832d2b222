#!/usr/bin/env python3
# Writes the tutorial world's two scenes from the round scene:
#   content/scenes/Tutorial.json       the round (arena, creature, HUD, clock, pause) with the lessons
#   content/scenes/TutorialIntro.json  the boot screen before it
# Run it from the repository root after content/scenes/Round.json changed, then check the content:
#   tools/tutorial/make-tutorial-scenes.py && build/bin/dashline --check-content
import copy, json, os, sys
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..") + "/"

R=json.load(open(ROOT+"content/scenes/Round.json"))
ents={e["name"]:e for e in R["entities"]}
def comp(e,t,i=0):
    return [c for c in e["components"] if c["type"]==t][i]
def child(e,name):
    for c in e.get("children",[]):
        if c["name"]==name: return c
    raise KeyError(name)
def rt(pos=(0,0), size=(100,100), amin=(0.5,0.5), amax=None, pivot=(0.5,0.5)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax or amin),"pivot":list(pivot),"sizeDelta":list(size),"anchoredPosition":list(pos)}
def stretch(l=0,r=0,t=0,b=0):
    return {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0.5,0.5],"sizeDelta":[-(l+r),-(t+b)],"anchoredPosition":[(l-r)/2,(b-t)/2]}
def img(color, shape="Rect", raycast=False, **kw):
    d={"type":"Image","shape":shape,"color":color,"raycastTarget":raycast}; d.update(kw); return d
def label(size, color="#ffffff", align="Center", **kw):
    d={"type":"Label","fontSize":size,"color":color,"alignment":align}; d.update(kw); return d
def ent(name, comps, children=None, **kw):
    d={"name":name,"components":comps}
    if children: d["children"]=children
    d.update(kw); return d
def call(target, method, arg=None, dynamic=False):
    d={"target":target,"method":method}
    if arg is not None: d["arg"]=arg
    if dynamic: d["dynamic"]=True
    return d
def listen(channel, *calls):
    return {"type":"EventListener","eventScriptable":"@"+channel,"action":list(calls)}
def olisten(channel, *calls):
    return {"type":"EventObjectListener","eventScriptable":"@"+channel,"action":list(calls)}

def make_round():
    out=[]
    out.append(ents["WorldSelector"]); out.append(ents["MainCamera"])

    # ---- Round: the state machine without end screens, missions or boss/limit endings
    rnd=copy.deepcopy(ents["Round"])
    keep=[]
    for c in rnd["components"]:
        t=c["type"]
        if t in ("MissionsManager","LevelAnalyticsController","EndScreenLoader"): continue
        if t=="GameManager":
            c["OnLevelStart"]=[]
            c["OnGameOverEvent"]=[call("Exit","SetActive",True)]
            c["LevelDone"]=[call("Exit","SetActive",True)]
            c["OnAwake"]=c["OnAwake"]+[call("@HasLevelStarted","SetValue",False),
                          call("@IsPlayingTutorial","SetValue",True), call("@IsMovementTutorial","SetValue",False),
                          call("@IsUserActive","SetValue",True)]
        if t=="WatchGameStateForEndGame":
            c["OnGameOver"]=[call("Round:UIShowHandler","HideUI")]
        if t in ("EventListener","EventObjectListener"):
            ch=c["eventScriptable"]
            if ch in ("@OnBossDefeated","@OnGameFinished"): continue
            if ch=="@OnTimerDone":
                c["action"]=[call("Enemies","SetActive",False), call("TimeUp","SetActive",True)]
            if ch=="@OnCanStartLevel":
                c["action"]=[a for a in c["action"] if a["method"]!="Init" or True]
            if ch=="@OnDoneMoving":
                c["action"].append(call("Movement:MovementTutorialController","OnMovementDone"))
        keep.append(c)
    rnd["components"]=keep
    out.append(rnd)
    out.append(ents["Clock"]); out.append(ents["Border"])
    arena=copy.deepcopy(ents["Arena"])
    arena["children"]=[c for c in arena["children"] if not c["name"].startswith("Spikes")]
    out.append(arena)
    pick=copy.deepcopy(ents["PickUps"])
    pick["components"]=[c for c in pick["components"] if c["type"]=="GlobalPowerUpController"]  # applies what is collected; nothing spawns by itself
    pick["components"].append({"type":"SpawnPickUpsForTutorial","pickups":["@PickUpTimeUp","@PickUpBits"],"spawnPoints":["PickUps/P0","PickUps/P1"]})
    pick["children"]=[ent("P0",[],position=[-2,0.5,0]), ent("P1",[],position=[2.5,-3.5,0])]
    out.append(pick)
    out.append(ents["Scoring"])
    for n in ("StartPosition","ChosenLine","Pointer"): out.append(ents[n])
    player=copy.deepcopy(ents["Player"])
    # no powers in the tutorial: the creature keeps only what a plain round needs

    out.append(player)

    # ---- world entities of the lessons
    def target(name, pos):
        return {"name":name,"template":"TutorialTarget","position":list(pos),"active":False}
    out.append(ent("Targets",[],[target("Ring1",(0,1.5,0)), target("Ring2",(-3,3.4,0))]))
    def dummy(name,pos,points,active=True):
        return {"name":name,"template":"TutorialDummy","position":list(pos),"active":active,
                "overrides":{"TutorialEnemyController":{"patrolPoints":points}}}
    out.append(ent("Patrol",[],[ent(n,[],position=list(p)) for n,p in
        [("A",(-2.5,2,0)),("B",(2.5,2,0)),("C",(-3,-1,0)),("D",(3,-1,0)),("E",(-3,3,0)),("F",(3,3,0)),("G",(0,3,0)),("H",(0,-2.5,0))]]))
    out.append(dummy("Dummy",(0,2,0),["Patrol/A","Patrol/B"],active=False))
    wave=ent("Wave",[{"type":"TutorialKillGoal","enemies":["Wave/W1:DeathController","Wave/W2:DeathController","Wave/W3:DeathController"],
                      "OnAllKilled":[call("Enemies:EnemiesTutorial","GoToNextDialog")]}],
             [dummy("W1",(-3,-1,0),["Patrol/C","Patrol/D"]), dummy("W2",(3,3,0),["Patrol/F","Patrol/E"]), dummy("W3",(0,-2.5,0),["Patrol/H","Patrol/G"])],
             active=False)
    out.append(wave)

    # ---- the lessons, one after the other
    dlg="Canvas/Dialog:DialogController"
    out.append(ent("Interface",[{"type":"UITutorialShower","staminaBar":"Canvas/HUD/Stamina","undoButton":"Canvas/HUD/Undo","livesBar":"Canvas/HUD/Hearts",
        "enemiesToKill":"Canvas/HUD/Kills","timerButton":"Canvas/HUD/ClockDisplay","pauseButton":"Canvas/HUD/Pause",
        "everythingElse":["Canvas/HUD/Score","Canvas/HUD/Bits","Canvas/HUD/Combo","Canvas/HUD/Dashes","Canvas/HUD/TopBar"],
        "OnCanMove":"@OnCanMoveButton","OnCanUndo":"@OnCanUndo"}]))
    out.append(ent("Story",[{"type":"StoryController","dialogs":["@TutoStory1","@TutoStory2","@TutoStory3"],"dialogController":dlg,"OnToggleUI":"@OnToggleUI",
        "OnStoryIntroDone":[call("Story","SetActive",False), call("Canvas/Countdown","SetActive",True), call("Movement","SetActive",True)]},
        listen("OnDialogTextNext", call("Story:StoryController","GoToNextDialog"))]))
    out.append(ent("Movement",[{"type":"MovementTutorialController","dialogs":["@TutoMoveHold","@TutoMoveGood","@TutoMoveBounce","@TutoMoveStamina"],
        "dialogController":dlg,"isMovementTutorial":"@IsMovementTutorial","checkSize":1.2,"targetMask":["Trigger"],"targets":["Targets/Ring1","Targets/Ring2"],
        "OnToggleUI":"@OnToggleUI",
        "OnMovementTutorialDone":[call("Movement","SetActive",False), call("Controls","SetActive",True)]},
        listen("OnDialogTextNext", call("Movement:MovementTutorialController","GoToNextDialog")),
        listen("TutoMoveBegin", call("Movement:MovementTutorialController","FreezeMovement"), call("Movement:MovementTutorialController","SetTarget",0)),
        listen("TutoMoveSecond", call("Movement:MovementTutorialController","SetTarget",1)),
        listen("TutoMoveDone", call("Movement:MovementTutorialController","SetTarget",2))], active=False))
    out.append(ent("Controls",[{"type":"ControlsTutorial","dialogs":["@TutoUndo","@TutoUndoGood"],"dialogController":dlg,
        "isMovementTutorial":"@IsMovementTutorial","controlTutorialPositions":"@ControlTutorialPosition","OnUndo":"Controls/Undo:EventListener",
        "OnMovementTutorialDone":[call("Controls","SetActive",False), call("Canvas/Dialog","SetActive",False), call("Sequence","SetActive",True)]},
        listen("OnDialogTextNext", call("Controls:ControlsTutorial","GoToNextDialog"))],
        [ent("Undo",[listen("OnTutorialUndo", call("Controls:ControlsTutorial","GoToNextDialog"))])], active=False))
    def step(kind, text="", **kw):
        d={"tutorialStep":kind,"text":text}; d.update(kw); return d
    out.append(ent("Sequence",[{"type":"TutorialController","isUserActive":"@IsUserActive","backgroundPanel":"Canvas/Message/Panel","textArea":"Canvas/Message/Box",
        "enemy":"Dummy:DeathController","messagePositions":["Canvas/Message/Top","Canvas/Message/Bottom"],"hasPlayedTutorial":"@HasPlayedOnce",
        "HasLevelStarted":"@HasLevelStarted",
        "OnTutoDone":[call("Sequence:TutorialController","OnTutorialEvent",1)],
        "OnNextMessage":[call("Sound:SoundEffectPlayer","PlayEffect","@DialogNextSound")],
        "texts":[
          step("Text","TUTO_SEQ_READY",positionIndex=1,showBackgroundPanel=False),
          step("Show",elementToShow="Stamina"),
          step("Show",elementToShow="Lives"),
          step("Activate",activationObject="Dummy"),
          step("Show",elementToShow="Enemies"),
          step("Text","TUTO_SEQ_STRIKE",positionIndex=1,showBackgroundPanel=False),
          step("Event",eventId=1),
          step("Wait",waitTime=1.2),
          step("Show",elementToShow="Everything"),
          step("Text","TUTO_SEQ_SCORE",positionIndex=1),
          step("Text","TUTO_SEQ_LIVES",positionIndex=1),
          step("Activate",activationObject="Canvas/Dialog"),
          step("Activate",activationObject="Enemies"),
        ]},
        ], active=False))
    out.append(ent("Enemies",[{"type":"EnemiesTutorial","dialogs":["@TutoEnemiesWave","@TutoEnemiesGo","@TutoEnemiesDone"],"dialogController":dlg,
        "OnEnemiesTutorialDone":[call("Enemies","SetActive",False), call("Exit","SetActive",True)]},
        listen("OnDialogTextNext", call("Enemies:EnemiesTutorial","GoToNextDialog")),
        listen("TutoStartClock", call("Clock:RoundTimerController","StartTimer"), call("Wave","SetActive",True),
               call("PickUps:SpawnPickUpsForTutorial","SpawnPickups")),
        listen("TutoStopClock", call("@IsTimerActive","SetValue",False))], active=False))
    out.append(ent("TimeUp",[{"type":"BasicDialogHandler","dialog":dlg,"dialogInfo":"@TutoTimeUp"},
        listen("OnDialogTextNext", call("TimeUp:BasicDialogHandler","OnDialogDone"), call("Exit","SetActive",True))], active=False))
    out.append(ent("Exit",[{"type":"AfterTimeEvent","time":0.2,"OnTimerDone":[
        call("@IsPlayingTutorial","SetValue",False), call("Round:GameManager","LeaveRound"),
        call("Round:LoadScene","LoadSceneWithFadeCallback","@MainMenuSceneName")]}], active=False))

    # ---- the interface: the round's, with the tutorial's dialog and message box on top
    canvas=copy.deepcopy(ents["Canvas"])
    hud=child(canvas,"HUD")
    undo=child(hud,"Undo")
    comp(undo,"Button")["onClick"].append(call("@OnTutorialUndo","Call"))
    power=child(hud,"Power")
    power["components"].append({"type":"IsTutorialDeactivator","isPlayingTutorial":"@IsPlayingTutorial"})
    boosters=child(hud,"Boosters")
    boosters.setdefault("components",[]).append({"type":"IsTutorialDeactivator","isPlayingTutorial":"@IsPlayingTutorial"})
    # the round's booster lesson has no place in the tutorial (no boosters yet)
    canvas["children"]=[k for k in canvas["children"] if k["name"]!="BoosterTutorial"]
    cd=child(canvas,"Countdown"); cd["active"]=False; comp(cd,"StartUpTimer")["waitTime"]=1
    pm=child(canvas,"PauseMenu")
    pm.setdefault("components",[]).append({"type":"TutorialExitButton","isPlayingTutorial":"@IsPlayingTutorial","exitButton":"Canvas/PauseMenu/Buttons/Menu"})
    msg=ent("Message",[stretch()],[
      ent("Panel",[stretch(), img([0.01,0.02,0.06,0.45])], active=False),
      ent("Top",[rt((0,-300),(0,0),(0.5,1))]),
      ent("Bottom",[rt((0,420),(0,0),(0.5,0))]),
      ent("Box",[rt((0,0),(1000,230),pivot=(0.5,0.5)), img("#10163a","RoundedRect",cornerRadius=32,outlineWidth=4,outlineColor="#ff4dd8",glow=14,raycast=True),
                 {"type":"Button","onClick":[call("Sequence:TutorialController","NextMessage")]}],[
        ent("Text",[stretch(36,36,22,60), label(40,"#ffffff","Center",autoSize=True,fontSizeMin=26,fontSizeMax=42)]),
        ent("Continue",[rt((-30,12),(460,40),(1,0),pivot=(1,0)), label(28,"#8f97c9","Right"), {"type":"LocalizedLabel","key":"TUTO_TAP_TO_CONTINUE"}]),
      ], active=False, tag="TutorialTap"),
    ])
    # the hold before a drag, shown under the finger
    hold=ent("HoldRing",[rt((0,0),(150,150),(0,0)), img([1,0.82,0.25,0],"Circle",fillMethod="Radial360",fillAmount=0,glow=16),
                         {"type":"HoldProgressIndicator"}])
    dialog={"name":"Dialog","template":"TutorialDialog"}
    kids=canvas["children"]
    idx=[k["name"] for k in kids].index("Flash")
    canvas["children"]=kids[:idx]+[hold,msg,dialog]+kids[idx:]
    out.append(canvas)
    sound=copy.deepcopy(ents["Sound"])
    out.append(sound)
    # calls to what the tutorial round leaves out go too
    gone=("Round:MissionsManager","Round:LevelAnalyticsController","Round:EndScreenLoader")
    def prune(x):
        if isinstance(x,dict):
            for k,v in list(x.items()):
                if isinstance(v,list) and v and all(isinstance(c,dict) and "target" in c and "method" in c for c in v):
                    x[k]=[c for c in v if c["target"] not in gone]
                else: prune(v)
        elif isinstance(x,list):
            for v in x: prune(v)
    prune(out)
    scene={"description":"The first-start tutorial: the story, then hold-and-drag to rings, undo, a dummy enemy, hearts, and three enemies against the clock; it ends in the main menu.",
           "entities":out}
    json.dump(scene, open(ROOT+"content/scenes/Tutorial.json","w"), indent=1, ensure_ascii=False)
    print("Tutorial.json", len(json.dumps(scene)))


def make_intro():
    R=json.load(open(ROOT+"content/scenes/Round.json"))
    sound=[e for e in R["entities"] if e["name"]=="Sound"][0]
    sound=json.loads(json.dumps(sound))
    sound["components"]=[c for c in sound["components"] if c["type"] not in ("EventObjectListener",)]
    sound["children"][0]["components"][0]["clip"]="music_menu"
    ents=[
     ent("Intro",[{"type":"LoadScene","loadSceneEffectName":"@FadeSceneName","newSceneToLoad":"@SceneToLoad"},
                  {"type":"SetGameState","assignedGameState":"MainMenu","gameState":"@GameState"},
                  {"type":"TutorialLoadingBarController","loadingBar":"Canvas/Boot/Bar:Slider","greenLoadingBarBGImage":"Canvas/Boot/Bar:Image",
                   "greenLoadingBarFillImage":"Canvas/Boot/Bar/Fill:Image","loadingSpeed":40,"codeText":"Canvas/Boot/Code",
                   "loadingPercentage":"Canvas/Boot/Percent:Label","storyBeat1":"@TutoBoot1",
                   "dialogController":"Canvas/Dialog:DialogController",
                   "OnDoneLoading":[call("Sound:SoundEffectPlayer","PlayEffect","@GoSound"), call("Intro:TutorialElementsController","StepToNextElement")],
                   "OnSectionDone":[call("Intro:LoadScene","LoadSceneWithFadeCallback","@TutorialSceneName")]},
                  {"type":"EventListener","eventScriptable":"@OnDialogTextNext","action":[call("Intro:TutorialLoadingBarController","StepStory")]},
                  {"type":"TutorialElementsController","storyElements":["Canvas/Boot","Canvas/Creature"],"wasRetry":"@WasRetry"}]),
     ent("Canvas",[{"type":"Canvas"}],[
       ent("Background",[stretch(), img("#05070f")]),
       ent("Boot",[rt((0,-40),(900,520))],[
         ent("Title",[rt((0,200),(900,90)), label(64,"#27e0ff"), {"type":"LocalizedLabel","key":"TUTO_BOOT_TITLE"}]),
         ent("Bar",[rt((0,40),(800,48)), img("#161b3a","RoundedRect",cornerRadius=24,outlineWidth=3,outlineColor="#27e0ff"),
                    {"type":"Slider","minValue":0,"maxValue":100,"value":0,"interactable":False,"fillRect":"Canvas/Boot/Bar/Fill"}],[
           ent("Fill",[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0,0.5],"sizeDelta":[0,0],"anchoredPosition":[0,0]},
                       img("#27e0ff","RoundedRect",cornerRadius=24,glow=14)])]),
         ent("Percent",[rt((0,-40),(600,70)), label(48,"#ffffff")]),
         ent("Code",[rt((0,-140),(900,70)), label(40,"#3cff8a"), {"type":"LocalizedLabel","key":"TUTO_BOOT_CODE"}], active=False),
       ]),
       ent("Creature",[rt((0,-20),(900,900))],[
         ent("Halo",[rt((0,80),(520,520)), img([0.15,0.95,0.85,0.12],"Circle",glow=60)]),
         ent("Body",[rt((0,80),(380,380)), img("#0b1f26","RoundedRect",cornerRadius=190,outlineWidth=16,outlineColor="#2effd5",glow=40)]),
         ent("EyeL",[rt((-60,120),(90,90)), img("#ffffff","Circle")],[ent("Pupil",[rt((14,0),(40,40)), img("#05070f","Circle")])]),
         ent("EyeR",[rt((60,120),(90,90)), img("#ffffff","Circle")],[ent("Pupil",[rt((14,0),(40,40)), img("#05070f","Circle")])]),
         ent("Code",[rt((0,-220),(900,70)), label(44,"#3cff8a"), {"type":"LocalizedLabel","key":"TUTO_BOOT_CODE"}]),
         ent("Line",[{"type":"SetDialogText","dialogText":"@TutoBoot2","dialogInstance":"Canvas/Dialog:DialogController"}]),
       ], active=False),
       {"name":"Dialog","template":"TutorialDialog"},
     ]),
     sound,
    ]
    json.dump({"description":"A first start: the creature boots behind a fake loading bar while VEX talks; a tap leads into the tutorial round.",
               "entities":ents}, open(ROOT+"content/scenes/TutorialIntro.json","w"), indent=1, ensure_ascii=False)
    print("ok")


if __name__ == "__main__":
    make_round()
    make_intro()
