Jaringan Pertama
zem-stories/jaringan-pertama
Jaringan Pertama - Simpul melawan Proyek Lentera (6 misi)
title-en First Network
description-en First Network - Simpul against Project Lentera (6 missions)
