<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AlarmMonitor</name>
    <message>
        <source>电炉处热电偶故障，禁止电炉升温！</source>
        <translation>Furnace thermocouple fault. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>TCD处热电偶故障，禁止TCD升温！</source>
        <translation>TCD thermocouple fault. TCD heating is disabled.</translation>
    </message>
    <message>
        <source>仪器顶部处热电偶故障，禁止电炉升温！</source>
        <translation>Thermocouple fault at the instrument top. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>报警：热电偶未置于炉中，禁止电炉升温！</source>
        <translation>Alarm: the thermocouple is not in the furnace. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>热电偶未置于炉中，禁止电炉升温！</source>
        <translation>The thermocouple is not in the furnace. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>报警：可燃气体泄漏，请检查！</source>
        <translation>Alarm: flammable gas leak, please check!</translation>
    </message>
    <message>
        <source>可燃气体泄漏，请检查！</source>
        <translation>Flammable gas leak, please check!</translation>
    </message>
    <message>
        <source>报警：电炉处热电偶故障，禁止电炉升温！</source>
        <translation>Alarm: furnace thermocouple fault. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>报警：TCD恒温处热电偶故障，禁止升温！</source>
        <translation>Alarm: TCD zone thermocouple fault. Heating is disabled.</translation>
    </message>
    <message>
        <source>TCD恒温处热电偶故障，禁止升温！</source>
        <translation>TCD zone thermocouple fault. Heating is disabled.</translation>
    </message>
    <message>
        <source>报警：六通阀恒温处热电偶故障，禁止升温！</source>
        <translation>Alarm: six-port valve zone thermocouple fault. Heating is disabled.</translation>
    </message>
    <message>
        <source>六通阀恒温处热电偶故障，禁止升温！</source>
        <translation>Six-port valve zone thermocouple fault. Heating is disabled.</translation>
    </message>
    <message>
        <source>报警：蒸汽发生器恒温处热电偶故障，禁止升温！</source>
        <translation>Alarm: steam generator zone thermocouple fault. Heating is disabled.</translation>
    </message>
    <message>
        <source>蒸汽发生器恒温处热电偶故障，禁止升温！</source>
        <translation>Steam generator zone thermocouple fault. Heating is disabled.</translation>
    </message>
    <message>
        <source>报警：仪器顶部处铂电阻故障，禁止电炉升温！</source>
        <translation>Alarm: platinum resistance sensor fault at the instrument top. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>仪器顶部处铂电阻故障，禁止电炉升温！</source>
        <translation>Platinum resistance sensor fault at the instrument top. Furnace heating is disabled.</translation>
    </message>
    <message>
        <source>报警：%1号压力传感器故障，请检查！</source>
        <translation>Alarm: pressure sensor %1 fault, please check.</translation>
    </message>
    <message>
        <source>%1号压力传感器故障，请检查！</source>
        <translation>Pressure sensor %1 fault, please check.</translation>
    </message>
</context>
<context>
    <name>ApplicationLook</name>
    <message>
        <source>蓝色样式(&amp;B)</source>
        <translation>&amp;Blue style</translation>
    </message>
    <message>
        <source>黑色样式(&amp;L)</source>
        <translation>B&amp;lack style</translation>
    </message>
    <message>
        <source>银色样式(&amp;S)</source>
        <translation>&amp;Silver style</translation>
    </message>
    <message>
        <source>水绿色样式(&amp;A)</source>
        <translation>&amp;Aqua style</translation>
    </message>
</context>
<context>
    <name>CAZDlg</name>
    <message>
        <source>基线调零</source>
        <translation>Baseline zeroing</translation>
    </message>
    <message>
        <source>基线调稳标准</source>
        <translation>Baseline stability criterion</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>调零次数(&gt;%1)：</source>
        <translation>Zeroing count (&gt;%1):</translation>
    </message>
    <message>
        <source>电压变动范围(&gt;%1)：±</source>
        <translation>Voltage band (&gt;%1): ±</translation>
    </message>
    <message>
        <source>电压变动范围不能小于%1uv！</source>
        <translation>The voltage band must not be below %1uv.</translation>
    </message>
    <message>
        <source>调零次数不能少于%1次！</source>
        <translation>The zeroing count must be at least %1.</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>KIV-7000(V2)，%1 版</source>
        <translation>KIV-7000(V2), version %1</translation>
    </message>
    <message>
        <source>关于 %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>依据 Apache 许可证 2.0 版发布</source>
        <translation>Released under the Apache License, version 2.0</translation>
    </message>
</context>
<context>
    <name>CCTDlg</name>
    <message>
        <source>开始升温</source>
        <translation>Start heating</translation>
    </message>
    <message>
        <source>停止升温</source>
        <translation>Stop heating</translation>
    </message>
    <message>
        <source>恒温控制</source>
        <translation>Heated zone</translation>
    </message>
    <message>
        <source>类别：</source>
        <translation>Zone:</translation>
    </message>
    <message>
        <source>温度：</source>
        <translation>Temp.:</translation>
    </message>
</context>
<context>
    <name>CChangePasswordDlg</name>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>确认新密码：</source>
        <translation>Confirm new password:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新密码不能为空！</source>
        <translation>The new password must not be empty.</translation>
    </message>
    <message>
        <source>两次输入的密码不一致！</source>
        <translation>The two passwords do not match.</translation>
    </message>
    <message>
        <source>新密码无法保存！</source>
        <translation>The new password could not be saved.</translation>
    </message>
    <message>
        <source>密码已修改！</source>
        <translation>Password changed.</translation>
    </message>
</context>
<context>
    <name>CCompareDoc</name>
    <message>
        <source>比较页面</source>
        <translation>Comparison page</translation>
    </message>
</context>
<context>
    <name>CCompareView</name>
    <message>
        <source>电压(mv)</source>
        <translation>Voltage (mV)</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>标记Tm值</source>
        <translation>Mark Tm</translation>
    </message>
    <message>
        <source>清除Tm值</source>
        <translation>Clear Tm</translation>
    </message>
    <message>
        <source>Kissinger 分析</source>
        <translation>Kissinger analysis</translation>
    </message>
</context>
<context>
    <name>CConcentrationReportDlg</name>
    <message>
        <source>浓度(%)</source>
        <translation>Concentration (%)</translation>
    </message>
    <message>
        <source>浓度(ppm)</source>
        <translation>Concentration (ppm)</translation>
    </message>
    <message>
        <source>浓度(mg/m3)</source>
        <translation>Concentration (mg/m3)</translation>
    </message>
    <message>
        <source>样品名称：</source>
        <translation>Sample name:</translation>
    </message>
    <message>
        <source>检测员：</source>
        <translation>Analyst:</translation>
    </message>
    <message>
        <source>积分面积：</source>
        <translation>Integrated area:</translation>
    </message>
    <message>
        <source>样品重量[ g ]：</source>
        <translation>Sample mass [g]:</translation>
    </message>
    <message>
        <source>气体流量[ml/min]：</source>
        <translation>Gas flow [ml/min]:</translation>
    </message>
    <message>
        <source>气体量[mmol/g]：</source>
        <translation>Gas amount [mmol/g]:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>检测日期：</source>
        <translation>Analysis date:</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>月</source>
        <translation>M</translation>
    </message>
    <message>
        <source>日</source>
        <translation>D</translation>
    </message>
    <message>
        <source>数据文件(*.conc)|*.conc||</source>
        <translation>Data file (*.conc)|*.conc||</translation>
    </message>
    <message>
        <source>数据文件(*.conc)|*.conc|PDF文件(*.pdf)|*.pdf||</source>
        <translation>Data file (*.conc)|*.conc|PDF file (*.pdf)|*.pdf||</translation>
    </message>
</context>
<context>
    <name>CControlDlg1</name>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>电炉：</source>
        <translation>Furnace:</translation>
    </message>
    <message>
        <source>下降</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>上升</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>后移</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前移</source>
        <translation>Forward</translation>
    </message>
</context>
<context>
    <name>CDissorptionReportDlg</name>
    <message>
        <source>样品名称：</source>
        <translation>Sample name:</translation>
    </message>
    <message>
        <source>检测员：</source>
        <translation>Analyst:</translation>
    </message>
    <message>
        <source>脱附温度[℃]：</source>
        <translation>Desorption temp. [℃]:</translation>
    </message>
    <message>
        <source>脉冲峰面积：</source>
        <translation>Pulse peak area:</translation>
    </message>
    <message>
        <source>脉冲峰体积[ml]：</source>
        <translation>Pulse peak volume [ml]:</translation>
    </message>
    <message>
        <source>样品重量[ g ]：</source>
        <translation>Sample mass [g]:</translation>
    </message>
    <message>
        <source>脱附量[mmol/g]：</source>
        <translation>Desorbed [mmol/g]:</translation>
    </message>
    <message>
        <source>脱附量[ml/g]：</source>
        <translation>Desorbed [ml/g]:</translation>
    </message>
    <message>
        <source>脱附峰面积：</source>
        <translation>Desorption peak area:</translation>
    </message>
    <message>
        <source>脱附总量[ml]：</source>
        <translation>Total desorbed [ml]:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>报告文件(*.rept)|*.rept|PDF(*.pdf)|*.pdf||</source>
        <translation>Report file (*.rept)|*.rept|PDF (*.pdf)|*.pdf||</translation>
    </message>
</context>
<context>
    <name>CExperimentInfoDlg</name>
    <message>
        <source>实验信息未保存，确定关闭窗口吗？</source>
        <translation>The experiment information is not saved. Close the window?</translation>
    </message>
    <message>
        <source>请输入一个数字。</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>分析时间 无效！</source>
        <translation>Analysis date is invalid.</translation>
    </message>
    <message>
        <source>设备型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>实验类型：</source>
        <translation>Exp. type:</translation>
    </message>
    <message>
        <source>样品名称：</source>
        <translation>Sample name:</translation>
    </message>
    <message>
        <source>样品质量[ g ]：</source>
        <translation>Mass [ g ]:</translation>
    </message>
    <message>
        <source>运行方式：</source>
        <translation>Run mode:</translation>
    </message>
    <message>
        <source>联用质谱：</source>
        <translation>Coupled MS:</translation>
    </message>
    <message>
        <source>送样单位：</source>
        <translation>Submitted by:</translation>
    </message>
    <message>
        <source>送样人：</source>
        <translation>Submitter:</translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>审核员：</source>
        <translation>Reviewer:</translation>
    </message>
    <message>
        <source>分析时间：</source>
        <translation>Analysis date:</translation>
    </message>
    <message>
        <source>文件名称：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>实验信息 - 打开页面</source>
        <translation>Experiment information - opened page</translation>
    </message>
    <message>
        <source>实验信息 - 主页面</source>
        <translation>Experiment information - live page</translation>
    </message>
    <message>
        <source>脉冲</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>General information</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CExportDlg</name>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>取点间隔：</source>
        <translation>Point interval:</translation>
    </message>
    <message>
        <source>分子质量</source>
        <translation>Molar mass</translation>
    </message>
    <message>
        <source>分子质量：</source>
        <translation>Molar mass:</translation>
    </message>
    <message>
        <source>坐标轴刻度</source>
        <translation>Axis step</translation>
    </message>
    <message>
        <source>纵轴刻度：</source>
        <translation>Y-axis step:</translation>
    </message>
    <message>
        <source>mv(1-100的整数)</source>
        <translation>mV (integer, 1-100)</translation>
    </message>
    <message>
        <source>横轴刻度：</source>
        <translation>X-axis step:</translation>
    </message>
    <message>
        <source>s(1-3600的整数)</source>
        <translation>s (integer, 1-3600)</translation>
    </message>
    <message>
        <source>坐标轴量程</source>
        <translation>Axis range</translation>
    </message>
    <message>
        <source>电压量程：</source>
        <translation>Voltage range:</translation>
    </message>
    <message>
        <source>mv(&gt;=500的整数)</source>
        <translation>mV (integer &gt;= 500)</translation>
    </message>
    <message>
        <source>时间量程：</source>
        <translation>Time range:</translation>
    </message>
    <message>
        <source>h(&gt;=10的整数)</source>
        <translation>h (integer &gt;= 10)</translation>
    </message>
    <message>
        <source>等待时间</source>
        <translation>Wait time</translation>
    </message>
    <message>
        <source>等待时间：</source>
        <translation>Wait time:</translation>
    </message>
    <message>
        <source>min(&gt;0的整数)</source>
        <translation>min (integer &gt; 0)</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>循环次数：</source>
        <translation>Loop count:</translation>
    </message>
    <message>
        <source>(&gt;0的整数)</source>
        <translation>(integer &gt; 0)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>数值 无效！</source>
        <translation>Value is invalid.</translation>
    </message>
</context>
<context>
    <name>CFlowSetDlg</name>
    <message>
        <source>流量设置</source>
        <translation>Flow settings</translation>
    </message>
    <message>
        <source>通道：</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>A气体：</source>
        <translation>Gas A:</translation>
    </message>
    <message>
        <source>B气体：</source>
        <translation>Gas B:</translation>
    </message>
    <message>
        <source>比例：</source>
        <translation>Share:</translation>
    </message>
    <message>
        <source>流量：</source>
        <translation>Flow:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CGPCDlg</name>
    <message>
        <source>气路控制</source>
        <translation>Gas-path control</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CHeatDlg</name>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>开始升温</source>
        <translation>Start heating</translation>
    </message>
    <message>
        <source>停止升温</source>
        <translation>Stop heating</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>升温控制</source>
        <translation>Heating control</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>温度：</source>
        <translation>Temp.:</translation>
    </message>
    <message>
        <source>升温速率：</source>
        <translation>Heating rate:</translation>
    </message>
    <message>
        <source>恒温时间：</source>
        <translation>Hold time:</translation>
    </message>
    <message>
        <source>床层</source>
        <translation>Bed</translation>
    </message>
    <message>
        <source>低温</source>
        <translation>Cold trap</translation>
    </message>
    <message>
        <source>温度 无效！</source>
        <translation>Temperature is invalid.</translation>
    </message>
</context>
<context>
    <name>CHeatReportDlg</name>
    <message>
        <source>标峰面积：</source>
        <translation>Std. peak area:</translation>
    </message>
    <message>
        <source>峰面积：</source>
        <translation>Peak area:</translation>
    </message>
    <message>
        <source>脱附量[mmol/g]：</source>
        <translation>Desorbed [mmol/g]:</translation>
    </message>
    <message>
        <source>脱附量[ml/g]：</source>
        <translation>Desorbed [ml/g]:</translation>
    </message>
    <message>
        <source>标峰体积[ml]：</source>
        <translation>Std. peak volume [ml]:</translation>
    </message>
    <message>
        <source>样品重量[ g ]：</source>
        <translation>Sample mass [g]:</translation>
    </message>
    <message>
        <source>Tm值列表</source>
        <translation>Tm values</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>报告文件(*.rept)|*.rept|PDF(*.pdf)|*.pdf||</source>
        <translation>Report file (*.rept)|*.rept|PDF (*.pdf)|*.pdf||</translation>
    </message>
</context>
<context>
    <name>CKIVDoc</name>
    <message>
        <source>实验</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>主页面</source>
        <translation>Live page</translation>
    </message>
</context>
<context>
    <name>CKIVOpenDoc</name>
    <message>
        <source>打开页面</source>
        <translation>Opened page</translation>
    </message>
</context>
<context>
    <name>CKIVView</name>
    <message>
        <source>温度(℃)</source>
        <translation>Temp. (℃)</translation>
    </message>
</context>
<context>
    <name>CKissingerDlg</name>
    <message>
        <source>Kissinger 分析</source>
        <translation>Kissinger analysis</translation>
    </message>
    <message>
        <source>活化能 Ea = %1 ± %2 kJ/mol</source>
        <translation>Activation energy Ea = %1 ± %2 kJ/mol</translation>
    </message>
    <message>
        <source>R² = %1（%2 条曲线）</source>
        <translation>R² = %1 (%2 curves)</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curve</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>数据文件(*.dat)|*.dat|定量文件(*.rat)|*.rat||</source>
        <translation>Data file (*.dat)|*.dat|Quantification file (*.rat)|*.rat||</translation>
    </message>
    <message>
        <source>数据文件(*.dat)|*.dat|浓度文本(*.txt)|*.txt||</source>
        <translation>Data file (*.dat)|*.dat|Concentration text (*.txt)|*.txt||</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>自动化实验</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>实验信息</source>
        <translation>Experiment information</translation>
    </message>
    <message>
        <source>数据库</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom program</translation>
    </message>
    <message>
        <source>处理</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>温度线</source>
        <translation>Temperature curve</translation>
    </message>
    <message>
        <source>电压</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>浓度(%)</source>
        <translation>Concentration (%)</translation>
    </message>
    <message>
        <source>浓度(ppm)</source>
        <translation>Concentration (ppm)</translation>
    </message>
    <message>
        <source>浓度(mg/m3)</source>
        <translation>Concentration (mg/m3)</translation>
    </message>
    <message>
        <source>系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>床层温度</source>
        <translation>Bed temperature</translation>
    </message>
    <message>
        <source>MFC-1流量</source>
        <translation>MFC-1 flow</translation>
    </message>
    <message>
        <source>MFC-2流量</source>
        <translation>MFC-2 flow</translation>
    </message>
    <message>
        <source>MFC-3流量</source>
        <translation>MFC-3 flow</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>工具栏和停靠窗口(&amp;T)</source>
        <translation>&amp;Toolbars and docking windows</translation>
    </message>
    <message>
        <source>应用程序外观(&amp;A)</source>
        <translation>&amp;Application look</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status bar</translation>
    </message>
    <message>
        <source>已停止全部：升温已停止，气流、检测器、阀门、恒温区与低温控制已关闭。</source>
        <translation>Everything stopped: heating is stopped; gas flows, detector, valves, heated zones and cold-trap control are off.</translation>
    </message>
    <message>
        <source>上次运行未正常结束：%1。

是否停止全部？
“是”：停止升温，关闭气流、检测器、阀门、恒温区与低温控制（仪器连接后立即发送）。
“否”：继续监视，升温监视从记录恢复。</source>
        <translation>The last run did not end normally: %1.

Stop everything?
&quot;Yes&quot;: stop heating and switch off gas flows, detector, valves, heated zones and cold-trap control (sent as soon as the instrument connects).
&quot;No&quot;: keep monitoring; the heating monitor resumes from the record.</translation>
    </message>
    <message>
        <source>命令超出允许范围，未发送：%1</source>
        <translation>Command outside the permitted range, not sent: %1</translation>
    </message>
    <message>
        <source>所选区域无效！</source>
        <translation>The selected range is invalid.</translation>
    </message>
    <message>
        <source>数据保存失败！</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>%1 已存在。
要替换它吗？</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>无法打开文件！</source>
        <translation>Cannot open the file.</translation>
    </message>
    <message>
        <source>无法拟合数据！</source>
        <translation>Cannot fit the data.</translation>
    </message>
    <message>
        <source>请先停止正在进行的自动化实验或升温！</source>
        <translation>Stop the running automated experiment or heating first.</translation>
    </message>
    <message>
        <source>用户指南(&amp;G)</source>
        <translation>&amp;User&apos;s guide</translation>
    </message>
    <message>
        <source>未找到用户指南。</source>
        <translation>The user&apos;s guide was not found.</translation>
    </message>
</context>
<context>
    <name>CPasswordDlg</name>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>请输入密码：</source>
        <translation>Enter the password:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>密码错误！</source>
        <translation>Wrong password.</translation>
    </message>
</context>
<context>
    <name>CRationPeakReportDlg</name>
    <message>
        <source>标准峰</source>
        <translation>Standard peak</translation>
    </message>
    <message>
        <source>峰面积：</source>
        <translation>Peak area:</translation>
    </message>
    <message>
        <source>体积[ml]：</source>
        <translation>Volume [ml]:</translation>
    </message>
    <message>
        <source>峰数量：</source>
        <translation>Peaks:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请输入一个数字。</source>
        <translation>Please enter a number.</translation>
    </message>
</context>
<context>
    <name>CRationReportDlg</name>
    <message>
        <source>xy值列表</source>
        <translation>xy values</translation>
    </message>
    <message>
        <source>x：</source>
        <translation>x:</translation>
    </message>
    <message>
        <source>y：</source>
        <translation>y:</translation>
    </message>
    <message>
        <source>切峰</source>
        <translation>Cut peak</translation>
    </message>
    <message>
        <source>（峰面积）</source>
        <translation>(peak area)</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>拟合</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>计算采用：</source>
        <translation>Calculate by:</translation>
    </message>
    <message>
        <source>拟合方程</source>
        <translation>Fitted equation</translation>
    </message>
    <message>
        <source>读取方程</source>
        <translation>Equation file</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>计算 y</source>
        <translation>Calc. y</translation>
    </message>
    <message>
        <source>计算 x</source>
        <translation>Calc. x</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>方程文件(*.eqt)|*.eqt||</source>
        <translation>Equation file (*.eqt)|*.eqt||</translation>
    </message>
</context>
<context>
    <name>CReportDlg</name>
    <message>
        <source>金属分散度</source>
        <translation>Metal dispersion</translation>
    </message>
    <message>
        <source>程序升温</source>
        <translation>TPR/TPD/TPO</translation>
    </message>
    <message>
        <source>脉冲峰定量</source>
        <translation>Pulse quantification</translation>
    </message>
    <message>
        <source>标物拟合定量</source>
        <translation>Calibration fit</translation>
    </message>
    <message>
        <source>浓度拟合定量</source>
        <translation>Concentration fit</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>CSelectDlg</name>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>此谱图应用于</source>
        <translation>Use this curve for</translation>
    </message>
    <message>
        <source>标准峰</source>
        <translation>Standard peak</translation>
    </message>
    <message>
        <source>样品峰</source>
        <translation>Sample peak</translation>
    </message>
    <message>
        <source>导出，取点间隔：</source>
        <translation>Export, interval:</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请输入一个整数。</source>
        <translation>Please enter an integer.</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt||</source>
        <translation>Text file (*.txt)|*.txt||</translation>
    </message>
</context>
<context>
    <name>CSetDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>语言：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>流量量程</source>
        <translation>Flow range</translation>
    </message>
    <message>
        <source>通道：</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>量程：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>超调抑制(程序升温)</source>
        <translation>Overshoot suppression (heating program)</translation>
    </message>
    <message>
        <source>数值：</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>定量环体积</source>
        <translation>Loop volume</translation>
    </message>
    <message>
        <source>体积：</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>TCD桥压</source>
        <translation>TCD bridge voltage</translation>
    </message>
    <message>
        <source>桥压：</source>
        <translation>Bridge voltage:</translation>
    </message>
    <message>
        <source>气路清洗</source>
        <translation>Gas-path purge</translation>
    </message>
    <message>
        <source>气路清洗前请将气体换成氮气或空气等无腐蚀性气体，并确保清洗气路畅通！</source>
        <translation>Before a gas-path purge, switch to a non-corrosive gas such as nitrogen or air, and make sure the purge path is open.</translation>
    </message>
    <message>
        <source>清洗完成剩余时间[s]：</source>
        <translation>Purge time left [s]:</translation>
    </message>
    <message>
        <source>确定开始气路清洗？</source>
        <translation>Start the gas-path purge?</translation>
    </message>
    <message>
        <source>气路清洗将停止！</source>
        <translation>The gas-path purge will stop.</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>语言在程序下次启动时更改。</source>
        <translation>The language changes the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>CShowDlg</name>
    <message>
        <source>显示</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>压力</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>流量</source>
        <translation>Flow</translation>
    </message>
</context>
<context>
    <name>CSixWayPulseSetDlg</name>
    <message>
        <source>六通阀脉冲设置</source>
        <translation>Six-port valve pulses</translation>
    </message>
    <message>
        <source>次数：</source>
        <translation>Pulses:</translation>
    </message>
    <message>
        <source>等待时间：</source>
        <translation>Interval:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CSorptionReportDlg</name>
    <message>
        <source>样品名称：</source>
        <translation>Sample name:</translation>
    </message>
    <message>
        <source>检测员：</source>
        <translation>Analyst:</translation>
    </message>
    <message>
        <source>滴定温度[℃]：</source>
        <translation>Titration temp. [℃]:</translation>
    </message>
    <message>
        <source>吸附量[mmol/g]：</source>
        <translation>Uptake [mmol/g]:</translation>
    </message>
    <message>
        <source>脉冲峰面积：</source>
        <translation>Pulse peak area:</translation>
    </message>
    <message>
        <source>脉冲峰体积[ml]：</source>
        <translation>Pulse peak volume [ml]:</translation>
    </message>
    <message>
        <source>脉冲峰数量：</source>
        <translation>Number of pulses:</translation>
    </message>
    <message>
        <source>剩余峰面积：</source>
        <translation>Remaining peak area:</translation>
    </message>
    <message>
        <source>剩余体积[ml]：</source>
        <translation>Remaining volume [ml]:</translation>
    </message>
    <message>
        <source>吸附体积[ml]：</source>
        <translation>Adsorbed volume [ml]:</translation>
    </message>
    <message>
        <source>样品重量[ g ]：</source>
        <translation>Sample mass [g]:</translation>
    </message>
    <message>
        <source>金属密度[g/ml]：</source>
        <translation>Metal density [g/ml]:</translation>
    </message>
    <message>
        <source>平均粒径[Å]：</source>
        <translation>Mean particle size [Å]:</translation>
    </message>
    <message>
        <source>吸附量[ml/g]：</source>
        <translation>Uptake [ml/g]:</translation>
    </message>
    <message>
        <source>原子质量[g/mol]：</source>
        <translation>Atomic mass [g/mol]:</translation>
    </message>
    <message>
        <source>原子截面积[nm2]：</source>
        <translation>Cross-section [nm2]:</translation>
    </message>
    <message>
        <source>质量分数：</source>
        <translation>Mass fraction:</translation>
    </message>
    <message>
        <source>化学计量系数：</source>
        <translation>Stoichiometry factor:</translation>
    </message>
    <message>
        <source>金属分散度：</source>
        <translation>Metal dispersion:</translation>
    </message>
    <message>
        <source>活性比表面积[m2/g]：</source>
        <translation>Active surface area [m2/g]:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>报告文件(*.rept)|*.rept|PDF文件(*.pdf)|*.pdf||</source>
        <translation>Report file (*.rept)|*.rept|PDF file (*.pdf)|*.pdf||</translation>
    </message>
</context>
<context>
    <name>CStyleDlg</name>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>曲线样式</source>
        <translation>Curve style</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>颜色：</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>曲线%1</source>
        <translation>Curve %1</translation>
    </message>
</context>
<context>
    <name>CTemLineHandleDlg</name>
    <message>
        <source>温度线处理</source>
        <translation>Shift temperature curve</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Shift left</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Shift right</translation>
    </message>
    <message>
        <source>温度：</source>
        <translation>Temp.:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请输入一个数字。</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>温度 无效！</source>
        <translation>Temperature is invalid.</translation>
    </message>
    <message>
        <source>℃(%1-%2,精度0.1)</source>
        <translation>℃ (%1-%2, step 0.1)</translation>
    </message>
</context>
<context>
    <name>CUAEDlg</name>
    <message>
        <source>自定义编程实验</source>
        <translation>Custom experiment</translation>
    </message>
    <message>
        <source>实验单元</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>实验流程</source>
        <translation>Experiment program</translation>
    </message>
    <message>
        <source>插入</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>详情</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>调用多个模板</source>
        <translation>Load several</translation>
    </message>
    <message>
        <source>设置文件(*.uae)|*.uae||</source>
        <translation>Experiment template file (*.uae)|*.uae||</translation>
    </message>
    <message>
        <source>打开失败！</source>
        <translation>Open failed.</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>开始实验</source>
        <translation>Start run</translation>
    </message>
    <message>
        <source>停止实验</source>
        <translation>Stop run</translation>
    </message>
</context>
<context>
    <name>CUAEHeatDlg</name>
    <message>
        <source>程序升温</source>
        <translation>Heating program</translation>
    </message>
    <message>
        <source>进行下一步的时间：</source>
        <translation>Next step when:</translation>
    </message>
    <message>
        <source>升温启动后</source>
        <translation>Heating starts</translation>
    </message>
    <message>
        <source>到达最高温后</source>
        <translation>Top reached</translation>
    </message>
    <message>
        <source>升温结束后</source>
        <translation>Heating ends</translation>
    </message>
    <message>
        <source>电炉：</source>
        <translation>Furnace:</translation>
    </message>
    <message>
        <source>1号</source>
        <translation>No. 1</translation>
    </message>
    <message>
        <source>2号</source>
        <translation>No. 2</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请先在“程序升温”中添加升温段！</source>
        <translation>First add heating segments under &quot;Heating program&quot;.</translation>
    </message>
</context>
<context>
    <name>CUserGuideDlg</name>
    <message>
        <source>用户指南</source>
        <translation>User&apos;s guide</translation>
    </message>
</context>
<context>
    <name>ChartLabels</name>
    <message>
        <source>浓度(%)</source>
        <translation>Conc. (%)</translation>
    </message>
    <message>
        <source>*10000浓度(ppm)</source>
        <translation>*10000 Conc. (ppm)</translation>
    </message>
    <message>
        <source>*10000浓度(mg/m3)</source>
        <translation>*10000 Conc. (mg/m3)</translation>
    </message>
    <message>
        <source>电压(mv)</source>
        <translation>Voltage (mV)</translation>
    </message>
    <message>
        <source>%1浓度(%)</source>
        <translation>%1 Conc. (%)</translation>
    </message>
    <message>
        <source>浓度(ppm)</source>
        <translation>Conc. (ppm)</translation>
    </message>
    <message>
        <source>%1浓度(ppm)</source>
        <translation>%1 Conc. (ppm)</translation>
    </message>
    <message>
        <source>浓度(mg/m3)</source>
        <translation>Conc. (mg/m3)</translation>
    </message>
    <message>
        <source>%1浓度(mg/m3)</source>
        <translation>%1 Conc. (mg/m3)</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>Invalid</translation>
    </message>
</context>
<context>
    <name>CommandIds</name>
    <message>
        <source>打开现有数据文件
打开</source>
        <translation>Open an existing data file
Open</translation>
    </message>
    <message>
        <source>关闭活动页面
关闭</source>
        <translation>Close the active page
Close</translation>
    </message>
    <message>
        <source>保存当前页面的数据
保存数据</source>
        <translation>Save the data of the current page
Save</translation>
    </message>
    <message>
        <source>退出应用程序
退出</source>
        <translation>Quit the application
Exit</translation>
    </message>
    <message>
        <source>显示程序信息、版本号和版权
关于</source>
        <translation>Show program information, version and copyright
About</translation>
    </message>
    <message>
        <source>放大曲线
放大</source>
        <translation>Zoom in on the curve
Zoom in</translation>
    </message>
    <message>
        <source>缩小曲线
缩小</source>
        <translation>Zoom out of the curve
Zoom out</translation>
    </message>
    <message>
        <source>横向缩小曲线
横向缩小</source>
        <translation>Zoom the curve out horizontally
H out</translation>
    </message>
    <message>
        <source>横向放大曲线
横向放大</source>
        <translation>Zoom the curve in horizontally
H in</translation>
    </message>
    <message>
        <source>纵向缩小曲线
纵向缩小</source>
        <translation>Zoom the curve out vertically
V out</translation>
    </message>
    <message>
        <source>纵向放大曲线
纵向放大</source>
        <translation>Zoom the curve in vertically
V in</translation>
    </message>
    <message>
        <source>以当前信号为零点
调零</source>
        <translation>Take the present signal as zero
Zero</translation>
    </message>
    <message>
        <source>在曲线上选取峰的起点和终点
切峰</source>
        <translation>Pick the start and end of a peak on the curve
Cut peak</translation>
    </message>
    <message>
        <source>删除曲线上选取的区域
删除</source>
        <translation>Delete the range picked on the curve
Delete</translation>
    </message>
    <message>
        <source>恢复上次删除的区域
恢复</source>
        <translation>Restore the range deleted last
Restore</translation>
    </message>
    <message>
        <source>显示光标处的读数
标尺</source>
        <translation>Show the reading at the cursor
Cursor</translation>
    </message>
    <message>
        <source>翻转信号极性
翻转</source>
        <translation>Invert the signal polarity
Invert</translation>
    </message>
    <message>
        <source>将曲线上选取的区域拉直
降噪</source>
        <translation>Straighten the range picked on the curve
Smooth</translation>
    </message>
    <message>
        <source>打开气路控制面板
气路控制</source>
        <translation>Open the gas-path control panel
Gas path</translation>
    </message>
    <message>
        <source>设置并启动程序升温
升温</source>
        <translation>Set and start the heating program
Heating</translation>
    </message>
    <message>
        <source>停止自动化、升温
停止</source>
        <translation>Stop the automated run and heating
Stop</translation>
    </message>
    <message>
        <source>计算所选峰并生成报告
报告</source>
        <translation>Compute the selected peak and make its report
Report</translation>
    </message>
    <message>
        <source>填写实验信息
实验信息</source>
        <translation>Fill in the experiment information
Experiment info</translation>
    </message>
    <message>
        <source>数据库
数据库</source>
        <translation>Database
Database</translation>
    </message>
    <message>
        <source>编辑并运行自定义编程实验
自定义编程实验</source>
        <translation>Edit and run a custom programmed experiment
Custom experiment</translation>
    </message>
    <message>
        <source>处理温度线
温度线处理</source>
        <translation>Process the temperature curve
Temperature curve</translation>
    </message>
    <message>
        <source>以电压显示曲线
电压处理</source>
        <translation>Show the curve as voltage
Voltage</translation>
    </message>
    <message>
        <source>以浓度(%)显示曲线
浓度(%)处理</source>
        <translation>Show the curve as concentration (%)
Concentration (%)</translation>
    </message>
    <message>
        <source>以浓度(ppm)显示曲线
浓度(ppm)处理</source>
        <translation>Show the curve as concentration (ppm)
Concentration (ppm)</translation>
    </message>
    <message>
        <source>以浓度(mg/m3)显示曲线
浓度(mg/m3)处理</source>
        <translation>Show the curve as concentration (mg/m3)
Concentration (mg/m3)</translation>
    </message>
    <message>
        <source>设置仪器参数
设置</source>
        <translation>Set the instrument parameters
Settings</translation>
    </message>
    <message>
        <source>控制电炉的位置
控制</source>
        <translation>Control the furnace position
Control</translation>
    </message>
    <message>
        <source>显示仪器的全部读数
显示</source>
        <translation>Show all readings of the instrument
Readings</translation>
    </message>
    <message>
        <source>显示或隐藏状态栏
切换状态栏</source>
        <translation>Show or hide the status bar
Toggle status bar</translation>
    </message>
    <message>
        <source>显示或隐藏工具栏
切换工具栏</source>
        <translation>Show or hide the toolbar
Toggle toolbar</translation>
    </message>
    <message>
        <source>打开用户指南
用户指南</source>
        <translation>Open the user&apos;s guide
User&apos;s guide</translation>
    </message>
</context>
<context>
    <name>CommandLimits</name>
    <message>
        <source>%1～%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>（不含 %1）</source>
        <translation> (excluding %1)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>阀%1</source>
        <translation>Valve %1</translation>
    </message>
    <message>
        <source>六通阀%1</source>
        <translation>Six-port valve %1</translation>
    </message>
    <message>
        <source>检测器</source>
        <translation>Detector</translation>
    </message>
    <message>
        <source>气路控制%1</source>
        <translation>Gas path %1</translation>
    </message>
    <message>
        <source>程序升温%1</source>
        <translation>Heating %1</translation>
    </message>
    <message>
        <source>等待时间%1</source>
        <translation>Wait %1</translation>
    </message>
    <message>
        <source>基线调零%1</source>
        <translation>Baseline zeroing %1</translation>
    </message>
    <message>
        <source>脉冲%1</source>
        <translation>Pulse %1</translation>
    </message>
    <message>
        <source>循环%1</source>
        <translation>Loop %1</translation>
    </message>
    <message>
        <source>帧格式不对</source>
        <translation>Malformed frame</translation>
    </message>
    <message>
        <source>HeatSegment 第%1段</source>
        <translation>HeatSegment segment %1</translation>
    </message>
    <message>
        <source>通道字节 %1 无效</source>
        <translation>Channel byte %1 is invalid</translation>
    </message>
    <message>
        <source>%1 无效！</source>
        <translation>%1 is invalid.</translation>
    </message>
    <message>
        <source>%1 %2 超出范围 %3</source>
        <translation>%1 %2 is outside %3</translation>
    </message>
    <message>
        <source>TCD恒温</source>
        <translation>TCD zone</translation>
    </message>
    <message>
        <source>六通阀恒温</source>
        <translation>Valve zone</translation>
    </message>
    <message>
        <source>蒸汽发生器恒温</source>
        <translation>Steam zone</translation>
    </message>
    <message>
        <source>管路恒温</source>
        <translation>Line zone</translation>
    </message>
    <message>
        <source>第%1段 %2</source>
        <translation>Segment %1: %2</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>升温速率</source>
        <translation>Heating rate</translation>
    </message>
    <message>
        <source>恒温时间</source>
        <translation>Hold time</translation>
    </message>
    <message>
        <source>升温段</source>
        <translation>Heating segment</translation>
    </message>
    <message>
        <source>升温段数</source>
        <translation>Segment count</translation>
    </message>
    <message>
        <source>进行下一步的时间</source>
        <translation>Next-step condition</translation>
    </message>
    <message>
        <source>电炉</source>
        <translation>Furnace</translation>
    </message>
    <message>
        <source>流量</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>量程</source>
        <translation>Flow range</translation>
    </message>
    <message>
        <source>比例</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>气体代码</source>
        <translation>Gas code</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>开关</source>
        <translation>State</translation>
    </message>
    <message>
        <source>桥压</source>
        <translation>Bridge voltage</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>次数</source>
        <translation>Pulse count</translation>
    </message>
    <message>
        <source>等待时间</source>
        <translation>Wait time</translation>
    </message>
    <message>
        <source>基线调稳标准</source>
        <translation>Stability criterion</translation>
    </message>
    <message>
        <source>调零次数</source>
        <translation>Zeroing count</translation>
    </message>
    <message>
        <source>电压变动范围</source>
        <translation>Voltage band</translation>
    </message>
    <message>
        <source>循环次数</source>
        <translation>Loop count</translation>
    </message>
    <message>
        <source>样品质量</source>
        <translation>Sample mass</translation>
    </message>
    <message>
        <source>体积</source>
        <translation>Loop volume</translation>
    </message>
</context>
<context>
    <name>CommandedState</name>
    <message>
        <source>仪器可能仍在升温（目标 %1 ℃）</source>
        <translation>the instrument may still be heating (target %1 ℃)</translation>
    </message>
    <message>
        <source>%1 通气 %2 ml/min</source>
        <translation>%1 flowing %2 ml/min</translation>
    </message>
    <message>
        <source>检测器开启</source>
        <translation>detector on</translation>
    </message>
    <message>
        <source>低温控制 %1 ℃</source>
        <translation>cold-trap control %1 ℃</translation>
    </message>
    <message>
        <source>%1 路阀门打开</source>
        <translation>%1 valve(s) open</translation>
    </message>
    <message>
        <source>六通阀%1 在进样位置</source>
        <translation>six-port valve %1 in inject position</translation>
    </message>
    <message>
        <source>自定义实验进行到第 %1 步</source>
        <translation>custom experiment at step %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>ComparePdf</name>
    <message>
        <source>温度[℃]</source>
        <translation>Temp. [℃]</translation>
    </message>
    <message>
        <source>Tm值：</source>
        <translation>Tm: </translation>
    </message>
    <message>
        <source>KIV-7000化学吸附分析仪</source>
        <translation>KIV-7000 chemisorption analyzer</translation>
    </message>
</context>
<context>
    <name>CompareSpreadsheet</name>
    <message>
        <source>电压%1（uv）</source>
        <translation>Voltage %1 (uv)</translation>
    </message>
    <message>
        <source>温度%1（℃）</source>
        <translation>Temperature %1 (℃)</translation>
    </message>
    <message>
        <source>表格文件(*.xlsx)|*.xlsx|PDF文件(*.pdf)|*.pdf||</source>
        <translation>Spreadsheet (*.xlsx)|*.xlsx|PDF file (*.pdf)|*.pdf||</translation>
    </message>
</context>
<context>
    <name>Concentration</name>
    <message>
        <source>没有标定曲线，无法计算浓度！请先打开标定文件或拟合标定曲线。</source>
        <translation>No calibration curve: open a calibration file or fit one first.</translation>
    </message>
</context>
<context>
    <name>ConcentrationReport</name>
    <message>
        <source>气体流量 无效！</source>
        <translation>Gas flow is invalid.</translation>
    </message>
    <message>
        <source>检测日期 无效！</source>
        <translation>Test date is invalid.</translation>
    </message>
</context>
<context>
    <name>ConcentrationReportPdf</name>
    <message>
        <source>浓度(%)</source>
        <translation>Conc. (%)</translation>
    </message>
    <message>
        <source>浓度(ppm)</source>
        <translation>Conc. (ppm)</translation>
    </message>
    <message>
        <source>浓度(mg/m3)</source>
        <translation>Conc. (mg/m3)</translation>
    </message>
    <message>
        <source>检测日期：%1年%2月%3日</source>
        <translation>Analysis date: %1-%2-%3</translation>
    </message>
    <message>
        <source>积分面积：%1</source>
        <translation>Integrated area: %1</translation>
    </message>
    <message>
        <source>气体流量[ml/min]：</source>
        <translation>Gas flow [ml/min]: </translation>
    </message>
    <message>
        <source>气体量[mmol/g]：</source>
        <translation>Gas amount [mmol/g]: </translation>
    </message>
</context>
<context>
    <name>DesorptionReportPdf</name>
    <message>
        <source>脱附量[mmol/g]：</source>
        <translation>Desorbed amount [mmol/g]: </translation>
    </message>
    <message>
        <source>脱附温度[℃]：</source>
        <translation>Desorption temp. [℃]: </translation>
    </message>
    <message>
        <source>脱附量[ml/g]：</source>
        <translation>Desorbed amount [ml/g]: </translation>
    </message>
    <message>
        <source>脉冲峰面积：</source>
        <translation>Pulse peak area: </translation>
    </message>
    <message>
        <source>脱附峰面积：</source>
        <translation>Desorption peak area: </translation>
    </message>
    <message>
        <source>脉冲峰体积[ml]：</source>
        <translation>Pulse peak volume [ml]: </translation>
    </message>
    <message>
        <source>脱附总量[ml]：</source>
        <translation>Total desorbed [ml]: </translation>
    </message>
</context>
<context>
    <name>FileDamage</name>
    <message>
        <source>内容不完整</source>
        <translation>its content is incomplete</translation>
    </message>
    <message>
        <source>数据个数超出文件长度</source>
        <translation>a data count runs past the end of the file</translation>
    </message>
    <message>
        <source>数据个数为负数</source>
        <translation>a data count is negative</translation>
    </message>
    <message>
        <source>文件末尾有多余数据</source>
        <translation>there are extra data at the end of the file</translation>
    </message>
    <message>
        <source>文件已损坏</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>文件已损坏：%1。已显示读取到的内容。</source>
        <translation>The file is damaged: %1. What could be read is shown.</translation>
    </message>
</context>
<context>
    <name>FlowSetting</name>
    <message>
        <source>气体比例错误！</source>
        <translation>Gas shares must add up to 100%.</translation>
    </message>
    <message>
        <source>流量 无效！</source>
        <translation>Flow is invalid.</translation>
    </message>
    <message>
        <source>混合</source>
        <translation>Mixture</translation>
    </message>
</context>
<context>
    <name>GasList</name>
    <message>
        <source>氨气</source>
        <translation>Ammonia</translation>
    </message>
    <message>
        <source>丙炔</source>
        <translation>Propyne</translation>
    </message>
    <message>
        <source>丙烷</source>
        <translation>Propane</translation>
    </message>
    <message>
        <source>氮气</source>
        <translation>Nitrogen</translation>
    </message>
    <message>
        <source>二氧化氮</source>
        <translation>Nitrogen dioxide</translation>
    </message>
    <message>
        <source>二氧化硫</source>
        <translation>Sulfur dioxide</translation>
    </message>
    <message>
        <source>二氧化碳</source>
        <translation>Carbon dioxide</translation>
    </message>
    <message>
        <source>氦气</source>
        <translation>Helium</translation>
    </message>
    <message>
        <source>甲烷</source>
        <translation>Methane</translation>
    </message>
    <message>
        <source>氪气</source>
        <translation>Krypton</translation>
    </message>
    <message>
        <source>空气</source>
        <translation>Air</translation>
    </message>
    <message>
        <source>氯化氢</source>
        <translation>Hydrogen chloride</translation>
    </message>
    <message>
        <source>氖气</source>
        <translation>Neon</translation>
    </message>
    <message>
        <source>氢气</source>
        <translation>Hydrogen</translation>
    </message>
    <message>
        <source>氙气</source>
        <translation>Xenon</translation>
    </message>
    <message>
        <source>溴化氢</source>
        <translation>Hydrogen bromide</translation>
    </message>
    <message>
        <source>氩气</source>
        <translation>Argon</translation>
    </message>
    <message>
        <source>氧气</source>
        <translation>Oxygen</translation>
    </message>
    <message>
        <source>一氧化氮</source>
        <translation>Nitric oxide</translation>
    </message>
    <message>
        <source>一氧化碳</source>
        <translation>Carbon monoxide</translation>
    </message>
    <message>
        <source>乙烷</source>
        <translation>Ethane</translation>
    </message>
</context>
<context>
    <name>HeatProgram</name>
    <message>
        <source>升温段</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation>Temp. (℃)</translation>
    </message>
    <message>
        <source>升温速率(℃/min)</source>
        <translation>Rate (℃/min)</translation>
    </message>
    <message>
        <source>恒温时间(min)</source>
        <translation>Hold (min)</translation>
    </message>
    <message>
        <source>第%1段</source>
        <translation>Segment %1</translation>
    </message>
</context>
<context>
    <name>HeatReport</name>
    <message>
        <source>耗氢量</source>
        <translation>H2 consumed</translation>
    </message>
    <message>
        <source>耗气量</source>
        <translation>Gas consumed</translation>
    </message>
    <message>
        <source>碱量</source>
        <translation>Base amount</translation>
    </message>
    <message>
        <source>酸量</source>
        <translation>Acid amount</translation>
    </message>
    <message>
        <source>脱附量</source>
        <translation>Desorbed</translation>
    </message>
    <message>
        <source>%1[mmol/g]：</source>
        <translation>%1 [mmol/g]: </translation>
    </message>
    <message>
        <source>%1[ml/g]：</source>
        <translation>%1 [ml/g]: </translation>
    </message>
</context>
<context>
    <name>HeatReportPdf</name>
    <message>
        <source>温度[℃]</source>
        <translation>Temp. [℃]</translation>
    </message>
    <message>
        <source>标峰面积：</source>
        <translation>Std. peak area: </translation>
    </message>
    <message>
        <source>峰面积：</source>
        <translation>Peak area: </translation>
    </message>
    <message>
        <source>Tm值列表</source>
        <translation>Tm values</translation>
    </message>
</context>
<context>
    <name>HpdfCanvas</name>
    <message>
        <source>PDF文档无法创建</source>
        <translation>The PDF document cannot be created</translation>
    </message>
    <message>
        <source>字体文件无法载入：%1</source>
        <translation>The font file cannot be loaded: %1</translation>
    </message>
    <message>
        <source>未找到字体文件 %1</source>
        <translation>Font file not found: %1</translation>
    </message>
</context>
<context>
    <name>Identity</name>
    <message>
        <source>化学吸附仪控制、采集与数据处理程序</source>
        <translation>Chemisorption analyzer control, acquisition and data processing program</translation>
    </message>
    <message>
        <source>创建根目录失败！</source>
        <translation>Creating the data folder failed.</translation>
    </message>
</context>
<context>
    <name>IntegerEdits</name>
    <message>
        <source>请输入一个整数。</source>
        <translation>Please enter a whole number.</translation>
    </message>
</context>
<context>
    <name>Kissinger</name>
    <message>
        <source>曲线%1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>曲线“%1”须恰好标记一个Tm值！</source>
        <translation>Curve &quot;%1&quot; must have exactly one Tm marked.</translation>
    </message>
    <message>
        <source>曲线“%1”的Tm值无效！</source>
        <translation>The Tm of curve &quot;%1&quot; is invalid.</translation>
    </message>
    <message>
        <source>曲线“%1”在Tm附近没有稳定的升温段，升温速率无法确定！</source>
        <translation>Curve &quot;%1&quot; has no steady heating segment around its Tm: the heating rate cannot be determined.</translation>
    </message>
    <message>
        <source>曲线“%1”与“%2”的升温速率相差不足10%！</source>
        <translation>The heating rates of curves &quot;%1&quot; and &quot;%2&quot; differ by less than 10%.</translation>
    </message>
    <message>
        <source>Kissinger 分析需要至少三条曲线！</source>
        <translation>The Kissinger analysis needs at least three curves.</translation>
    </message>
    <message>
        <source>各曲线的Tm值相同，无法拟合！</source>
        <translation>All curves have the same Tm: no fit is possible.</translation>
    </message>
</context>
<context>
    <name>Link</name>
    <message>
        <source> 设备连接失败！</source>
        <translation> instrument connection failed, port </translation>
    </message>
    <message>
        <source> 设备连接成功！</source>
        <translation> instrument connected, port </translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompts</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
</context>
<context>
    <name>PdfReportCommon</name>
    <message>
        <source>开启</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>off</translation>
    </message>
    <message>
        <source>开启 %1℃</source>
        <translation>on %1℃</translation>
    </message>
    <message>
        <source>开启的阀门：</source>
        <translation>Open valves: </translation>
    </message>
    <message>
        <source>%1#六通阀：状态%2</source>
        <translation>Six-port valve %1: position %2</translation>
    </message>
    <message>
        <source>TCD恒温：</source>
        <translation>TCD zone: </translation>
    </message>
    <message>
        <source>六通阀恒温：</source>
        <translation>Valve zone: </translation>
    </message>
    <message>
        <source>蒸汽发生器恒温：</source>
        <translation>Steam generator zone: </translation>
    </message>
    <message>
        <source>MFC-%1：未使用</source>
        <translation>MFC-%1: unused</translation>
    </message>
    <message>
        <source>MFC-%1：气体A %2%3% 气体B %4%5% 流量 %6ml</source>
        <translation>MFC-%1: gas A %2 %3%, gas B %4 %5%, flow %6ml</translation>
    </message>
    <message>
        <source>TCD：</source>
        <translation>TCD: </translation>
    </message>
    <message>
        <source>升温段%1：温度 %2℃ 升温速率 %3℃/min 恒温时间 %4min</source>
        <translation>Heating segment %1: %2℃, heating rate %3℃/min, hold time %4min</translation>
    </message>
    <message>
        <source>进行下一步的时间：</source>
        <translation>Next step: </translation>
    </message>
    <message>
        <source>升温启动后</source>
        <translation>after heating starts</translation>
    </message>
    <message>
        <source>到达最高温后</source>
        <translation>at the top temperature</translation>
    </message>
    <message>
        <source>升温结束后</source>
        <translation>after heating ends</translation>
    </message>
    <message>
        <source>气路控制%1</source>
        <translation>Gas-path control %1</translation>
    </message>
    <message>
        <source>程序升温%1</source>
        <translation>Heating program %1</translation>
    </message>
    <message>
        <source>等待时间%1</source>
        <translation>Wait %1</translation>
    </message>
    <message>
        <source>等待时间：%1min</source>
        <translation>Wait time: %1min</translation>
    </message>
    <message>
        <source>基线调零%1</source>
        <translation>Baseline zeroing %1</translation>
    </message>
    <message>
        <source>基线调稳标准：</source>
        <translation>Stability criterion: </translation>
    </message>
    <message>
        <source>电压变动范围 ±%1uv</source>
        <translation>voltage band ±%1uv</translation>
    </message>
    <message>
        <source>调零次数 %1</source>
        <translation>zeroing count %1</translation>
    </message>
    <message>
        <source>脉冲%1</source>
        <translation>Pulse %1</translation>
    </message>
    <message>
        <source>脉冲次数：%1</source>
        <translation>Pulses: %1</translation>
    </message>
    <message>
        <source>循环%1</source>
        <translation>Loop %1</translation>
    </message>
    <message>
        <source>循环次数：%1</source>
        <translation>Loop count: %1</translation>
    </message>
    <message>
        <source>电压[mv]</source>
        <translation>Voltage [mv]</translation>
    </message>
    <message>
        <source>时间[min]</source>
        <translation>Time [min]</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>设备型号：</source>
        <translation>Instrument model: </translation>
    </message>
    <message>
        <source>实验类型：</source>
        <translation>Experiment type: </translation>
    </message>
    <message>
        <source>样品名称：</source>
        <translation>Sample name: </translation>
    </message>
    <message>
        <source>样品质量[g]：</source>
        <translation>Sample mass [g]: </translation>
    </message>
    <message>
        <source>运行方式：</source>
        <translation>Run mode: </translation>
    </message>
    <message>
        <source>联用质谱：</source>
        <translation>Coupled MS: </translation>
    </message>
    <message>
        <source>送样单位：</source>
        <translation>Submitted by: </translation>
    </message>
    <message>
        <source>送样人：</source>
        <translation>Submitter: </translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator: </translation>
    </message>
    <message>
        <source>审核员：</source>
        <translation>Reviewer: </translation>
    </message>
    <message>
        <source>分析时间：</source>
        <translation>Analysis date: </translation>
    </message>
    <message>
        <source>实验流程</source>
        <translation>Experiment program</translation>
    </message>
    <message>
        <source>样品重量[g]：</source>
        <translation>Sample mass [g]: </translation>
    </message>
    <message>
        <source>检测员：</source>
        <translation>Analyst: </translation>
    </message>
    <message>
        <source>KIV-7000实验报告</source>
        <translation>KIV-7000 experiment report</translation>
    </message>
    <message>
        <source>Ostrel电子</source>
        <translation>Ostrel Electronics</translation>
    </message>
    <message>
        <source>技术热线：</source>
        <translation>Technical hotline: </translation>
    </message>
    <message>
        <source>企业邮箱：</source>
        <translation>E-mail: </translation>
    </message>
    <message>
        <source>数据文件未记录实验流程</source>
        <translation>The data file holds no experiment program</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>PulseReport</name>
    <message>
        <source>铂</source>
        <translation>Platinum</translation>
    </message>
    <message>
        <source>钯</source>
        <translation>Palladium</translation>
    </message>
    <message>
        <source>铑</source>
        <translation>Rhodium</translation>
    </message>
    <message>
        <source>镍</source>
        <translation>Nickel</translation>
    </message>
</context>
<context>
    <name>PulseReportPdf</name>
    <message>
        <source>样品名称：</source>
        <translation>Sample name: </translation>
    </message>
    <message>
        <source>检测员：</source>
        <translation>Analyst: </translation>
    </message>
    <message>
        <source>滴定温度[℃]：</source>
        <translation>Titration temp. [℃]: </translation>
    </message>
    <message>
        <source>吸附量[mmol/g]：</source>
        <translation>Uptake [mmol/g]: </translation>
    </message>
    <message>
        <source>脉冲峰面积：</source>
        <translation>Pulse peak area: </translation>
    </message>
    <message>
        <source>脉冲峰体积[ml]：</source>
        <translation>Pulse peak volume [ml]: </translation>
    </message>
    <message>
        <source>脉冲峰数量：</source>
        <translation>Number of pulses: </translation>
    </message>
    <message>
        <source>剩余峰面积：</source>
        <translation>Remaining peak area: </translation>
    </message>
    <message>
        <source>剩余体积：</source>
        <translation>Remaining volume: </translation>
    </message>
    <message>
        <source>吸附体积：</source>
        <translation>Adsorbed volume: </translation>
    </message>
    <message>
        <source>样品重量[g]：</source>
        <translation>Sample mass [g]: </translation>
    </message>
    <message>
        <source>金属密度[g/ml]：</source>
        <translation>Metal density [g/ml]: </translation>
    </message>
    <message>
        <source>平均粒径[Å]：</source>
        <translation>Mean particle size [Å]: </translation>
    </message>
    <message>
        <source>吸附量[ml/g]：</source>
        <translation>Uptake [ml/g]: </translation>
    </message>
    <message>
        <source>原子质量[g/mol]：</source>
        <translation>Atomic mass [g/mol]: </translation>
    </message>
    <message>
        <source>原子截面积[nm2]：</source>
        <translation>Atomic cross-section [nm2]: </translation>
    </message>
    <message>
        <source>质量分数：</source>
        <translation>Mass fraction: </translation>
    </message>
    <message>
        <source>化学计量系数：</source>
        <translation>Stoichiometry factor: </translation>
    </message>
    <message>
        <source>金属分散度：</source>
        <translation>Metal dispersion: </translation>
    </message>
    <message>
        <source>活性比表面积[m2/g]：</source>
        <translation>Active surface area [m2/g]: </translation>
    </message>
</context>
<context>
    <name>QuantFit</name>
    <message>
        <source>拟合方程：</source>
        <translation>Fitted equation: </translation>
    </message>
    <message>
        <source>y = kx + b 拟合失败！</source>
        <translation>y = kx + b, fit failed</translation>
    </message>
    <message>
        <source> 拟合成功！</source>
        <translation>, fit succeeded, </translation>
    </message>
    <message>
        <source> 拟合失败：数据点不能确定一条直线！</source>
        <translation>, fit failed (the points define no line), </translation>
    </message>
    <message>
        <source>计算方程：</source>
        <translation>Equation: </translation>
    </message>
    <message>
        <source>请打开文件读取！</source>
        <translation>Open a file to read.</translation>
    </message>
</context>
<context>
    <name>ReadingsText</name>
    <message>
        <source>TCD温度：</source>
        <translation>TCD temp.: </translation>
    </message>
    <message>
        <source>六通阀温度：</source>
        <translation>Six-port valve temp.: </translation>
    </message>
    <message>
        <source>蒸汽发生器温度：</source>
        <translation>Steam generator temp.: </translation>
    </message>
    <message>
        <source>仪器内部温度：</source>
        <translation>Internal temp.: </translation>
    </message>
    <message>
        <source>管路温度：</source>
        <translation>Line temp.: </translation>
    </message>
    <message>
        <source>炉体1温度：</source>
        <translation>Furnace 1 temp.: </translation>
    </message>
    <message>
        <source>炉体2温度：</source>
        <translation>Furnace 2 temp.: </translation>
    </message>
    <message>
        <source>通道%1压力：</source>
        <translation>Channel %1 pressure: </translation>
    </message>
    <message>
        <source>通道%1流量：</source>
        <translation>Channel %1 flow: </translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>报告文件(*.rept)|*.rept||</source>
        <translation>Report file (*.rept)|*.rept||</translation>
    </message>
    <message>
        <source>打开失败！</source>
        <translation>Open failed.</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed.</translation>
    </message>
</context>
<context>
    <name>SafeFileWriter</name>
    <message>
        <source>数据超出表格的行数上限 %1</source>
        <translation>The data exceed the sheet&apos;s limit of %1 rows.</translation>
    </message>
    <message>
        <source>文件未能完整写入，磁盘可能已满</source>
        <translation>The file was not written completely; the disk may be full.</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>文件超出允许的大小</source>
        <translation>The file exceeds the allowed size.</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>No permission to write.</translation>
    </message>
    <message>
        <source>磁盘为只读</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>目标是文件夹</source>
        <translation>The target is a folder.</translation>
    </message>
    <message>
        <source>文件名过长</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>%1%2</source>
        <extracomment>A failed save&apos;s message, then why it failed.</extracomment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>Sequencer</name>
    <message>
        <source>通道%1流量异常，请检查！</source>
        <translation>The flow of channel %1 is abnormal. Please check.</translation>
    </message>
</context>
<context>
    <name>SeriesFiles</name>
    <message>
        <source>文件已损坏，已读取 %1 个数据点。</source>
        <translation>The file is damaged; %1 data points were read.</translation>
    </message>
    <message>
        <source>文件中有 %1 个标定点不是有效数字（NaN 或无穷大）。</source>
        <translation>%1 calibration points in the file are not valid numbers (NaN or infinity).</translation>
    </message>
    <message>
        <source>文件中有 %1 个温度值不是有效数字（NaN 或无穷大）。</source>
        <translation>%1 temperature values in the file are not valid numbers (NaN or infinity).</translation>
    </message>
</context>
<context>
    <name>SnapshotRecovery</name>
    <message>
        <source>确定删除数据快照 %1？删除后其中的数据无法恢复。</source>
        <translation>Delete the data snapshot %1? Its data cannot be recovered afterwards.</translation>
    </message>
    <message>
        <source>数据快照删除失败：%1</source>
        <translation>Deleting the data snapshot failed: %1</translation>
    </message>
    <message>
        <source>发现上次未正常结束时的数据快照 %1（写于 %2），共 %3 个采样点，约 %4 分钟</source>
        <translation>Found the data snapshot %1 of a run that did not end normally (written %2): %3 samples, about %4 min</translation>
    </message>
    <message>
        <source>（文件不完整）</source>
        <translation> (the file is incomplete)</translation>
    </message>
    <message>
        <source>。
是否打开？
打开：在打开页面中显示，另存为数据文件后快照即删除；
保留：下次启动时再询问；
删除：删除快照文件。</source>
        <translation>.
Open it?
Open: show it on the opened-file page; the snapshot is deleted once it is saved as a data file.
Keep: ask again at the next start.
Delete: delete the snapshot file.</translation>
    </message>
    <message>
        <source>另有 %1 个数据快照已保留，下次启动时将再次询问。</source>
        <translation>%1 more data snapshots were kept; you will be asked again at the next start.</translation>
    </message>
</context>
<context>
    <name>StatusRefresh</name>
    <message>
        <source>电压：%1mv</source>
        <translation>Voltage: %1mv</translation>
    </message>
    <message>
        <source>电压：%1uv</source>
        <translation>Voltage: %1uv</translation>
    </message>
    <message>
        <source>电压：已停止</source>
        <translation>Voltage: stopped</translation>
    </message>
    <message>
        <source>床层温度：热电偶故障</source>
        <translation>Bed temp.: thermocouple fault</translation>
    </message>
    <message>
        <source>床层温度：%1℃</source>
        <translation>Bed temp.: %1℃</translation>
    </message>
    <message>
        <source>MFC-%1流量：未启用</source>
        <translation>MFC-%1 flow: unused</translation>
    </message>
    <message>
        <source>MFC-%1%2流量：%3ml</source>
        <translation>MFC-%1%2 flow: %3ml</translation>
    </message>
</context>
<context>
    <name>StopAll</name>
    <message>
        <source>自定义实验将停止！已记录的数据将保存为未完成实验。</source>
        <translation>The custom experiment will stop! The data recorded so far will be saved as an incomplete experiment.</translation>
    </message>
    <message>
        <source>程序升温将停止！</source>
        <translation>The heating program will stop!</translation>
    </message>
    <message>
        <source>气体流量将停止！</source>
        <translation>The gas flows will stop!</translation>
    </message>
    <message>
        <source>TCD升温将停止！</source>
        <translation>TCD heating will stop!</translation>
    </message>
    <message>
        <source>六通阀升温将停止！</source>
        <translation>Six-port valve heating will stop!</translation>
    </message>
    <message>
        <source>蒸汽发生器升温将停止！</source>
        <translation>Steam generator heating will stop!</translation>
    </message>
    <message>
        <source>管路升温将停止！</source>
        <translation>Gas line heating will stop!</translation>
    </message>
    <message>
        <source>低温控制将停止！</source>
        <translation>Cold-trap control will stop!</translation>
    </message>
</context>
<context>
    <name>TemperatureAxis</name>
    <message>
        <source>温度(℃)</source>
        <translation>Temperature (℃)</translation>
    </message>
</context>
<context>
    <name>TextExports</name>
    <message>
        <source>时间(s)</source>
        <translation>Time(s)</translation>
    </message>
    <message>
        <source>设备型号：</source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>实验类型：</source>
        <translation>Experiment type: </translation>
    </message>
    <message>
        <source>样品名称：</source>
        <translation>Sample name: </translation>
    </message>
    <message>
        <source>样品重量[g]：</source>
        <translation>Sample mass [g]: </translation>
    </message>
    <message>
        <source>运行方式：</source>
        <translation>Run mode: </translation>
    </message>
    <message>
        <source>联用质谱：</source>
        <translation>Coupled MS: </translation>
    </message>
    <message>
        <source>送样单位：</source>
        <translation>Submitted by: </translation>
    </message>
    <message>
        <source>送样人：</source>
        <translation>Submitter: </translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator: </translation>
    </message>
    <message>
        <source>审核员：</source>
        <translation>Reviewer: </translation>
    </message>
    <message>
        <source>分析时间：</source>
        <translation>Analysis date: </translation>
    </message>
    <message>
        <source>电压(uv)</source>
        <translation>Voltage(uv)</translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation>Temperature(℃)</translation>
    </message>
    <message>
        <source>浓度(%)</source>
        <translation>Concentration(%)</translation>
    </message>
    <message>
        <source>浓度(ppm)</source>
        <translation>Concentration(ppm)</translation>
    </message>
    <message>
        <source>浓度(mg/m3)</source>
        <translation>Concentration(mg/m3)</translation>
    </message>
    <message>
        <source>温度1(℃)</source>
        <translation>Temperature1(℃)</translation>
    </message>
    <message>
        <source>温度2(℃)</source>
        <translation>Temperature2(℃)</translation>
    </message>
</context>
<context>
    <name>TimeAxis</name>
    <message>
        <source>时间(min)</source>
        <translation>Time (min)</translation>
    </message>
</context>
<context>
    <name>UaeProgramEdit</name>
    <message>
        <source>循环单元只能添加一次！</source>
        <translation>A loop step can be added only once.</translation>
    </message>
    <message>
        <source>同一类实验单元最多只能添加99个！</source>
        <translation>At most 99 steps of one type can be added.</translation>
    </message>
</context>
<context>
    <name>UaeRun</name>
    <message>
        <source>等待电炉降温至%1℃</source>
        <translation>furnace cooling to %1℃</translation>
    </message>
    <message>
        <source>%1，该步骤未执行。</source>
        <translation>%1; the step was not run.</translation>
    </message>
    <message>
        <source>等待到达最高温%1℃</source>
        <translation>heating to top %1℃</translation>
    </message>
    <message>
        <source>等待升温结束</source>
        <translation>heating to end</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source> 未进行</source>
        <translation> not started</translation>
    </message>
    <message>
        <source> 进行中 %1 %2</source>
        <translation> running %1 %2</translation>
    </message>
    <message>
        <source> 已完成</source>
        <translation> done</translation>
    </message>
    <message>
        <source> 进行中（%1）</source>
        <translation> running (%1)</translation>
    </message>
    <message>
        <source> 进行中</source>
        <translation> running</translation>
    </message>
    <message>
        <source>保存失败，是否重新保存？</source>
        <translation>Save failed. Save again?</translation>
    </message>
    <message>
        <source>自动化实验已完成！</source>
        <translation>The automatic experiment is complete.</translation>
    </message>
    <message>
        <source>请先停止正在进行的自动化实验！</source>
        <translation>Stop the automatic experiment in progress first.</translation>
    </message>
    <message>
        <source>自定义实验将停止！已记录的数据将保存为未完成实验。</source>
        <translation>The custom experiment will stop! The data recorded so far will be saved as an incomplete run.</translation>
    </message>
    <message>
        <source>自定义实验已停止，数据已保存为未完成实验：</source>
        <translation>The custom experiment was stopped. Its data were saved as an incomplete run: </translation>
    </message>
    <message>
        <source>自定义实验已停止，未完成实验的数据保存失败</source>
        <translation>The custom experiment was stopped. Saving the incomplete run&apos;s data failed</translation>
    </message>
    <message>
        <source>是否重新保存？</source>
        <translation>Save again?</translation>
    </message>
    <message>
        <source>。曲线仍在实时页面中，可用“保存数据”另行保存。</source>
        <translation>. The curve is still on the live page; save it with &quot;Save data&quot;.</translation>
    </message>
    <message>
        <source>升温程序在到达最高温之前已停止，无法进行下一步。</source>
        <translation>The heating program stopped before reaching its top temperature; the next step cannot start.</translation>
    </message>
</context>
<context>
    <name>UaeStepTypes</name>
    <message>
        <source>气路控制</source>
        <translation>Gas path</translation>
    </message>
    <message>
        <source>气路控制%1</source>
        <translation>Gas path %1</translation>
    </message>
    <message>
        <source>程序升温</source>
        <translation>Heating</translation>
    </message>
    <message>
        <source>程序升温%1</source>
        <translation>Heating %1</translation>
    </message>
    <message>
        <source>等待时间</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>等待时间%1</source>
        <translation>Wait %1</translation>
    </message>
    <message>
        <source>基线调零</source>
        <translation>Zeroing</translation>
    </message>
    <message>
        <source>基线调零%1</source>
        <translation>Zeroing %1</translation>
    </message>
    <message>
        <source>脉冲</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>脉冲%1</source>
        <translation>Pulse %1</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>循环%1</source>
        <translation>Loop %1</translation>
    </message>
</context>
</TS>
