"""The story of the campaign, one per language, shown in the story panel.

It leads up to the ending text of the language files (the enemy driven back beyond the far hills,
peace at the front) and uses the same names for units, stats and buttons as those files.
"""

STORIES = {
    "eng": """For as long as anyone remembers, the valley has been home to the violet and sky crystals, the bright stones that power every robot and tank of our little army.

One grey morning the drums began. Out of the far hills marched the turtle troops of the Turtle King, shields locked and swords drawn, and beside them came the rhino troops, stamping and snorting, in iron armour and with heavy rifles. They want the crystals, every last one.

You are the Commander. Your army is small but brave: Club Bots and Sky Fists for close combat, Rifle Bots that strike from afar, and the Violet Tank and the Sky Tank, whose cannons shake the ground.

Twenty-one battlefields lie between the enemy and the valley. Before each battle, spend your crystals wisely and deploy your units on the grid; once you advance, they fight on their own. Every victory brings new crystals and opens the roads to the next stages. Between battles, upgrade the HP, attack, defense, range and cooldown of all your units.

Beyond the last fort the Turtle King himself is waiting, with his generals and his snipers. Drive them back beyond the far hills, Commander, and bring peace to the front.""",

    "kor": """아주 먼 옛날부터 이 골짜기에는 바이올렛 크리스탈과 스카이 크리스탈이 잠들어 있었습니다. 우리 작은 군대의 로봇과 탱크는 모두 이 빛나는 돌의 힘으로 움직입니다.

어느 잿빛 아침, 북소리가 울리기 시작했습니다. 먼 언덕 너머에서 거북 대왕의 거북 군대가 방패를 맞대고 검을 뽑은 채 진군해 왔고, 그 곁으로 쇠갑옷을 두르고 묵직한 총을 든 코뿔소 군대가 땅을 울리며 뒤따랐습니다. 그들이 노리는 것은 크리스탈, 그것도 마지막 한 조각까지입니다.

당신은 사령관입니다. 우리 군대는 작지만 용감합니다. 근접전에 강한 곤봉 봇과 스카이 피스트, 멀리서 적을 노리는 라이플 봇, 그리고 포성으로 땅을 뒤흔드는 바이올렛 탱크와 스카이 탱크가 당신의 명령을 기다립니다.

적과 골짜기 사이에는 스물한 곳의 전장이 놓여 있습니다. 전투 전에 크리스탈을 아껴 쓰며 유닛을 배치하세요. 진격하면 유닛들은 스스로 싸웁니다. 승리할 때마다 새 크리스탈을 얻고 다음 스테이지로 가는 길이 열립니다. 전투와 전투 사이에는 모든 아군의 체력, 공격력, 방어력, 사거리, 쿨타임을 업그레이드하세요.

마지막 요새 너머에서는 거북 대왕이 장군들과 저격수들을 거느리고 기다리고 있습니다. 사령관님, 적을 먼 언덕 너머로 몰아내고 전선에 평화를 되찾아 주세요.""",

    "fra": """Depuis toujours, la vallée abrite les cristaux violets et célestes, ces pierres lumineuses qui alimentent chaque robot et chaque char de notre petite armée.

Un matin gris, les tambours se sont mis à battre. Des collines lointaines sont descendues les troupes des tortues du Roi tortue, boucliers serrés et épées au clair, suivies des troupes des rhinocéros qui martelaient le sol, bardées de fer et armées de lourds fusils. Elles veulent les cristaux, jusqu'au dernier.

Vous êtes le commandant. Votre armée est petite mais courageuse : des Robots massue et des Poings célestes pour le corps-à-corps, des Robots fusiliers qui frappent de loin, et le Char violet et le Char céleste, dont les canons font trembler la terre.

Vingt et un champs de bataille séparent l'ennemi de la vallée. Avant chaque bataille, dépensez vos cristaux avec sagesse et déployez vos unités ; dès que vous avancez, elles combattent seules. Chaque victoire rapporte de nouveaux cristaux et ouvre la route des niveaux suivants. Entre deux batailles, améliorez les PV, l'attaque, la défense, la portée et la recharge de toutes vos unités.

Au-delà du dernier fort, le Roi tortue en personne vous attend avec ses généraux et ses tireurs d'élite. Repoussez-les au-delà des collines lointaines, commandant, et ramenez la paix sur le front.""",

    "ger": """Seit Menschengedenken ruhen im Tal die violetten Kristalle und die Himmelskristalle, leuchtende Steine, die jeden Roboter und jeden Panzer unserer kleinen Armee antreiben.

An einem grauen Morgen begannen die Trommeln zu schlagen. Aus den fernen Hügeln marschierten die Schildkrötentruppen des Schildkrötenkönigs heran, Schild an Schild, die Schwerter gezogen, und neben ihnen stampften die Truppen der Nashörner, in eiserner Rüstung und mit schweren Gewehren. Sie wollen die Kristalle, bis zum letzten.

Du bist der Kommandant. Deine Armee ist klein, aber tapfer: Keulen-Bots und Himmelsfäuste für den Nahkampf, Gewehr-Bots, die aus der Ferne treffen, und der Violett-Panzer und der Himmelspanzer, deren Kanonen den Boden beben lassen.

Einundzwanzig Schlachtfelder liegen zwischen dem Feind und dem Tal. Setze vor jedem Kampf deine Kristalle klug ein und stelle deine Einheiten auf; sobald du vorrückst, kämpfen sie von selbst. Jeder Sieg bringt neue Kristalle und öffnet die Wege zu den nächsten Leveln. Verbessere zwischen den Kämpfen die LP, den Angriff, die Verteidigung, die Reichweite und die Abklingzeit all deiner Einheiten.

Hinter der letzten Festung wartet der Schildkrötenkönig selbst mit seinen Generälen und Scharfschützen. Dränge sie hinter die fernen Hügel zurück, Kommandant, und bring der Front den Frieden.""",

    "spa": """Desde siempre, el valle guarda los cristales violetas y celestes, las piedras brillantes que dan energía a cada robot y cada tanque de nuestro pequeño ejército.

Una mañana gris empezaron a sonar los tambores. De las colinas lejanas bajaron las tropas de tortugas del Rey tortuga, escudo contra escudo y espada en mano, y con ellas las tropas de rinocerontes, que hacían temblar el suelo con sus armaduras de hierro y sus pesados fusiles. Quieren los cristales, hasta el último.

Tú eres el comandante. Tu ejército es pequeño pero valiente: Robots maza y Puños celestes para el cuerpo a cuerpo, Robots fusileros que atacan desde lejos, y el Tanque violeta y el Tanque celeste, cuyos cañones sacuden la tierra.

Veintiún campos de batalla separan al enemigo del valle. Antes de cada batalla, gasta tus cristales con cabeza y despliega tus unidades; en cuanto avances, lucharán por sí solas. Cada victoria trae nuevos cristales y abre el camino hacia las fases siguientes. Entre batalla y batalla, mejora la vida, el ataque, la defensa, el alcance y la recarga de todas tus unidades.

Más allá del último fuerte te espera el propio Rey tortuga, con sus generales y sus francotiradoras. Hazlos retroceder más allá de las colinas lejanas, comandante, y devuelve la paz al frente.""",

    "ita": """Da sempre la valle custodisce i cristalli viola e celesti, le pietre lucenti che danno energia a ogni robot e a ogni carro del nostro piccolo esercito.

Un mattino grigio cominciarono a rullare i tamburi. Dalle colline lontane scesero le truppe delle tartarughe del Re tartaruga, scudo contro scudo e spade sguainate, e accanto a loro le truppe dei rinoceronti, che facevano tremare il suolo con le loro corazze di ferro e i loro pesanti fucili. Vogliono i cristalli, fino all'ultimo.

Tu sei il comandante. Il tuo esercito è piccolo ma coraggioso: Robot mazza e Pugni celesti per il corpo a corpo, Robot fucilieri che colpiscono da lontano, e il Carro viola e il Carro celeste, i cui cannoni fanno tremare la terra.

Ventuno campi di battaglia separano il nemico dalla valle. Prima di ogni battaglia spendi con saggezza i tuoi cristalli e schiera le tue unità; appena avanzi, combattono da sole. Ogni vittoria porta nuovi cristalli e apre la strada verso i livelli successivi. Tra una battaglia e l'altra, potenzia i PV, l'attacco, la difesa, la gittata e la ricarica di tutte le tue unità.

Oltre l'ultimo forte ti aspetta il Re tartaruga in persona, con i suoi generali e i suoi cecchini. Respingili oltre le colline lontane, comandante, e riporta la pace al fronte.""",
}
